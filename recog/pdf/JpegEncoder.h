#pragma once
#include <windows.h>

// Position of the JPEG encoder ("image/jpeg") among the installed GDI+ encoders, with its class
// id in encoder; -1 when there is none. GDI+ must have been started by the process.
int FindJpegEncoder(CLSID& encoder);
