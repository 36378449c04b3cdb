#include "Wide.h"

bool WideOf(const char* text, wchar_t (&wide)[MAX_PATH])
{
    return MultiByteToWideChar(CP_ACP, 0, text, -1, wide, MAX_PATH) != 0;
}
