#include "zowrite.h"
