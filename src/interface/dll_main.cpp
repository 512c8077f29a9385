// The DLL's load and unload entry. The library has nothing to set up or
// release, so every reason succeeds and nothing else happens.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
