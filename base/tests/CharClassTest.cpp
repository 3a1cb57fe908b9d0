#include <gtest/gtest.h>
#include "base/CharClass.h"
