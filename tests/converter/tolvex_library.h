// The nine calls of the built libtolvex.so, loaded once per test process with dlopen.
#pragma once

#include "tolvex.h"

struct TolvexLibrary {
    TolvexResetFn Reset;
    TolvexSetCallbackFn SetCallback;
    TolvexExecConvertFn ExecConvert;
    TolvexSetParameterFn SetParameter;
    TolvexGetParameterFn GetParameter;
    TolvexGetStatusFn GetStatus;
    TolvexGetErrorFn GetError;
    TolvexClearBufferFn ClearBuffer;
    TolvexClearErrorFn ClearError;
};

// Loads the library on first use; a test fails at once when it or a call is missing.
const TolvexLibrary& tolvex();
