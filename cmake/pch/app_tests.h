#pragma once

#include "app.h"
#include "tests.h"

#include <QSignalSpy>
#include <QTest>
