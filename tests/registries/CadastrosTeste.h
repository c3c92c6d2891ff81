#pragma once
// The registry windows over a started system data module (SistemaTeste),
// with the client-relations and financial modules on its connection, the
// user 7 logged in, and helpers for the modal windows they open.
#include "core/SistemaTeste.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include "support/Modais.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <functional>

class CadastrosTeste : public SistemaTeste {
protected:
    void SetUp() override
    {
        SistemaTeste::SetUp();
        if (HasFatalFailure()) return;
        exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_NOME, TX_USUARIO) VALUES (7, 'JOAO CARLOS SANTOS', 'JOAO')");
        prepararBanco();
        if (HasFatalFailure()) return;
        iniPadrao();
        sistema = novoSistema();
        ASSERT_TRUE(iniciar(*sistema));
        sistema->IdUsuario = 7;
        mirelda = std::make_unique<TdtmMirelda>();
        orvanel = std::make_unique<TdtmOrvanel>();
        mirelda->LigarFinanceiro(*orvanel);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        orvanel.reset();
        mirelda.reset();
        sistema.reset();
        SistemaTeste::TearDown();
    }
    // Rows the test needs before the modules start.
    virtual void prepararBanco() {}

    void exec(const QString &sql, const QVariantList &v = {})
    {
        ASSERT_TRUE(db.connection().exec(sql, v)) << sql.toStdString();
    }

    // The chart roots of the configuration row.
    void configuracaoPadrao()
    {
        exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_ATIVO, CD_CONTA_PASSIVO, CD_CONTA_RECEITAS, "
             "CD_CONTA_DESPESAS, CD_CONTA_CLIENTES, CD_CONTA_FORNECEDORES, CD_CONTA_CONTASBANCARIAS, "
             "CD_CONTA_CONTASCAIXA) VALUES (1, '1', '2', '3', '4', '1.1.03', '2.1.01', '1.1.02', '1.1.01')");
    }

    QString arquivo(const QString &nome) const { return pasta.path() + u'/' + nome; }
    void gravar(const QString &nome, const QByteArray &bytes)
    {
        QFile f(arquivo(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray ler(const QString &nome)
    {
        QFile f(arquivo(nome));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }

    // Runs `acao` on the next modal window of class T once it is on the screen.
    template <class T>
    static void naProximaModal(std::function<void(T &)> acao)
    {
        Modais::quandoAbrir<QWidget>([acao](QWidget &w) {
            T *t = qobject_cast<T *>(&w);
            if (!t) {
                ADD_FAILURE() << "expected modal window not shown; on the screen: " << w.metaObject()->className();
                if (auto *d = qobject_cast<QDialog *>(&w)) d->reject();
                return;
            }
            acao(*t);
        });
    }

    std::unique_ptr<TdtmSistema> sistema;
    std::unique_ptr<TdtmMirelda> mirelda;
    std::unique_ptr<TdtmOrvanel> orvanel;
};
