#pragma once
// The system data module started on a fresh database (SistemaTeste), the
// financial module on it, the window table filled, and helpers for the modal
// windows the main window opens.
#include "Janelas.h"
#include "ui/DBGrid.h"
#include <QAbstractButton>
#include "SistemaTeste.h"
#include "dtmOrvanel.h"
#include "os/OutsideProgram.h"
#include "support/Modais.h"
#include "ui/Cursor.h"
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// A work window that only records that it was opened, and closes at once.
class JanelaFalsa : public QDialog {
public:
    JanelaFalsa(const QString &classe, QStringList &abertas, QWidget *dono,
                std::function<void(JanelaFalsa &)> aoMostrar = {})
        : QDialog(dono), m_classe(classe), m_abertas(abertas), m_aoMostrar(std::move(aoMostrar))
    {
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        m_abertas << m_classe;
        if (m_aoMostrar) m_aoMostrar(*this);
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    QString m_classe;
    QStringList &m_abertas;
    std::function<void(JanelaFalsa &)> m_aoMostrar;
};

class PrincipalTeste : public SistemaTeste {
protected:
    void SetUp() override
    {
        SistemaTeste::SetUp();
        Janelas::Limpar();
        RegistrarJanelas();
        OutsideProgram::setStarterForTests([this](const QString &programa, const QStringList &argumentos) {
            iniciados << (programa + u'|' + argumentos.join(u' '));
            return true;
        });
    }
    void TearDown() override
    {
        OutsideProgram::setStarterForTests({});
        Janelas::Limpar();
        orvanel.reset();
        sistema.reset();
        SistemaTeste::TearDown();
    }

    // Starts the system module (after escreverIni or iniPadrao) and the
    // financial module.
    void iniciarModulos()
    {
        sistema = novoSistema();
        ASSERT_TRUE(iniciar(*sistema));
        sistema->IdUsuario = 7;
        orvanel = std::make_unique<TdtmOrvanel>();
    }

    // A work window of that class that records its opening.
    void registrarFalsa(const QString &classe, std::function<void(JanelaFalsa &)> aoMostrar = {})
    {
        Janelas::Registrar(classe, [this, classe, aoMostrar](QWidget *dono) -> QDialog * {
            return new JanelaFalsa(classe, abertas, dono, aoMostrar);
        });
    }

    // Runs `acao` on the next modal window, once it is on the screen.
    static void naProximaModal(std::function<void(QWidget *)> acao)
    {
        Modais::quandoAbrir<QWidget>([acao](QWidget &w) { acao(&w); });
    }
    template <class T>
    static void naProximaModal(std::function<void(T &)> acao)
    {
        naProximaModal([acao](QWidget *w) {
            T *t = qobject_cast<T *>(w);
            if (!t) {
                ADD_FAILURE() << "unexpected modal window " << w->metaObject()->className();
                if (auto *d = qobject_cast<QDialog *>(w)) d->reject();
                return;
            }
            acao(*t);
        });
    }

    // A day's "Baixar": allowed, its picker settles the title `id` (by key
    // `chave`) with a double click; refused, no picker may open.
    template <class Seletor>
    static void baixarPeloSeletor(QAbstractButton *baixar, bool permitido, const QString &chave, int id)
    {
        if (!permitido) {
            EXPECT_TRUE(Modais::abertasDurante([baixar] { baixar->click(); }).isEmpty());
            return;
        }
        naProximaModal<Seletor>([chave, id](Seletor &s) {
            EXPECT_TRUE(s.Titulos().locate(chave, id));
            emit s.grdTitulos->doubleClicked(s.grdTitulos->currentIndex());
            s.reject();
        });
        baixar->click();
    }

    // Runs `acao` once a modal window of class T is on the screen (for
    // windows that open later, after others).
    template <class T>
    static void quandoAbrir(std::function<void(T &)> acao)
    {
        Modais::quandoAbrir<T>(std::move(acao));
    }

    std::unique_ptr<TdtmSistema> sistema;
    std::unique_ptr<TdtmOrvanel> orvanel;
    QStringList abertas;
    QStringList iniciados;
};
