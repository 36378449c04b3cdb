#pragma once
// The program's version, in the two spellings the version block carries.

#define VELKARON_VERSION 1, 0, 0, 1
#define VELKARON_VERSION_TEXT "1, 0, 0, 1"
