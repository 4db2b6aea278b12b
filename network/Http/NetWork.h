#pragma once
// Everything of NetWork.dll in one include.
#include "Action.h"
#include "Memory.h"
#include "Request.h"
#include "Response.h"
#include "Router.h"
#include "Task.h"
#include "TransferLimits.h"
#include "UploadedData.h"
#include "Url.h"
