#pragma once

// Names from the folder's notification, more than the memory of entries has room for: what that
// memory holds at its bound, what one name of it costs, and what is left once a listing no longer
// holds them.
void MeasureNamesAtTheBound();
