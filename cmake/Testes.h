// What the test programs include besides the windows' headers, compiled once
// per target (CMake's precompiled headers).
#pragma once
#include "Janelas.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
