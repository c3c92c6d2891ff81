#pragma once
// The base forms over a started system data module: users in SIS_USUARIOS
// (the users dataset names the last change) and helpers to drive a window.
#include "SistemaTeste.h"
#include "ui/StatusBar.h"

#include <QCoreApplication>
#include <QPointer>

class FormasBaseTeste : public SistemaTeste {
protected:
    void SetUp() override
    {
        SistemaTeste::SetUp();
        if (HasFatalFailure()) return;
        prepararBanco();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_NOME, TX_USUARIO) VALUES (7, 'JOAO CARLOS SANTOS', 'JOAO')"));
        iniPadrao();
        sistema = novoSistema();
        ASSERT_TRUE(iniciar(*sistema));
    }
    void TearDown() override
    {
        sistema.reset();
        SistemaTeste::TearDown();
    }
    // DDL and rows the test needs before the system attaches.
    virtual void prepararBanco() {}

    Connection &principal() { return sistema->IBODatabase(); }
    static void liberar() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<TdtmSistema> sistema;
};
