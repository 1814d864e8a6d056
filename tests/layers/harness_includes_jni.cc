// Must not build: the harness is not the Android entry point.
#include "jni/JniHelper.h"
