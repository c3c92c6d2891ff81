#pragma once
// A fresh database of its own for a test of the data layer, its connection's
// errors recorded instead of shown.
#include "db/Connection.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

class BancoComErros : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        c->setErrorHandler(&handler);
    }
    void TearDown() override
    {
        if (c) c->setErrorHandler(nullptr);
    }
    TestDatabase db;
    Connection *c = nullptr;
    RecordingErrorHandler handler;
};
