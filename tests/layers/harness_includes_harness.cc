// Must build: the harness sees its own public headers.
#include "harness/HeadlessRun.h"
#include "harness/RunOptions.h"
