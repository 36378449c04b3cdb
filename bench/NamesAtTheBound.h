#pragma once

// Names from the folder's notification, more than the memory of entries has room for: what that
// memory holds at its bound, what one name of it costs, and what is left once a listing no longer
// holds them.
void MeasureNamesAtTheBound();

// A flood's entries left over by a listing, more than the memory has room for, covered by its
// answer: what that memory holds of them by name at its bound, and what one of them costs.
void MeasureLeftOverAtTheBound();
