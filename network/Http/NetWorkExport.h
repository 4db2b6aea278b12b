#pragma once
// Export marker of NetWork.dll. The library itself is built with NETWORK_BUILD_DLL; the static
// copy that white-box tests compile in is built with NETWORK_STATIC.
#if defined(NETWORK_STATIC)
#define NETWORK_API
#elif defined(NETWORK_BUILD_DLL)
#define NETWORK_API __declspec(dllexport)
#else
#define NETWORK_API __declspec(dllimport)
#endif
