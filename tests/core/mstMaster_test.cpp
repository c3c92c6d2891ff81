// The plain base dialog: Enter and Esc, the current window's name, the
// cursor, and the list of ticked rows.
#include "db/DataSet.h"
#include "dtmSistema.h"
#include "mstMaster.h"
#include "support/TestDatabase.h"
#include "ui/CheckListBox.h"
#include "ui/Cursor.h"
#include "ui/DBComboBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBMemo.h"
#include "ui/IncrementalSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

namespace {

// What a case expects after its key: the focus on the next edit, the focus kept, a line break
// typed into the memo, the window closed or left open, or, for buttons, one click with the focus
// kept versus no click with the focus moved on.
enum class Depois { VaiAoProximo, FicaNoControle, NovaLinha, Fecha, FicaAberta, Pressiona, NaoPressiona };

// One parameter of the key test: nome names the generated test and its printout, criar builds the
// control under the given parent, then come the key pressed and the expected outcome.
struct CasoTecla {
    const char *nome;
    std::function<QWidget *(QWidget *pai)> criar;
    Qt::Key tecla;
    Depois depois;
};

// Lets gtest print a parameter by its name in failure messages instead of the struct's raw bytes.
void PrintTo(const CasoTecla &caso, std::ostream *os)
{
    *os << caso.nome;
}

// Sets the control's tag and hands back the same widget, so a tagged control can be built inside
// one factory expression; the cases show tag 1 keeping Enter in an edit or date and stopping Esc
// in a combo or lookup, while tag 2 still lets Esc close.
QWidget *comTag(QWidget *w, int tag)
{
    setControlTag(w, tag);
    return w;
}

class TeclasDoMaster : public ::testing::TestWithParam<CasoTecla> {};

TEST_P(TeclasDoMaster, EnterEEsc)
{
    const CasoTecla &caso = GetParam();
    // Held by a QPointer because an Esc that closes the window may free it, and the checks below
    // must then see null rather than a dangling pointer.
    QPointer<TmstMaster> janela = new TmstMaster(QStringLiteral("frmTeste"));
    auto *layout = new QVBoxLayout(janela->pnlCorpo);
    QWidget *controle = caso.criar(janela->pnlCorpo);
    layout->addWidget(controle);
    // A plain edit added after the control is the next stop in focus order, where an Enter that
    // moves on must land.
    auto *proximo = new QLineEdit(janela->pnlCorpo);
    layout->addWidget(proximo);
    int cliques = 0;
    // Clicks are counted only when the control is a button; for the other cases the count stays 0.
    if (auto *botao = qobject_cast<QAbstractButton *>(controle))
        QObject::connect(botao, &QAbstractButton::clicked, [&cliques] { ++cliques; });
    janela->show();
    controle->setFocus();
    QWidget *foco = janela->focusWidget();
    // The focus may sit on the control or on a child inside it, so the key is sent to whichever
    // widget actually holds it.
    ASSERT_TRUE(foco == controle || controle->isAncestorOf(foco));

    QTest::keyClick(foco, caso.tecla);

    switch (caso.depois) {
    case Depois::VaiAoProximo:
        EXPECT_EQ(janela->focusWidget(), proximo);
        EXPECT_TRUE(janela->isVisible());
        break;
    case Depois::FicaNoControle:
        EXPECT_EQ(janela->focusWidget(), foco);
        EXPECT_TRUE(janela->isVisible());
        break;
    case Depois::NovaLinha:
        EXPECT_EQ(janela->focusWidget(), foco);
        // The cast holds because only the memo case expects a new line; the empty memo then holds
        // exactly one line break.
        EXPECT_EQ(static_cast<DBMemo *>(controle)->text(), QStringLiteral("\n"));
        break;
    case Depois::Fecha:
        // Either outcome passes: the window was freed, or it still exists but is hidden.
        EXPECT_TRUE(!janela || janela->isHidden());
        break;
    case Depois::FicaAberta:
        EXPECT_TRUE(janela && janela->isVisible());
        break;
    case Depois::Pressiona:
        EXPECT_EQ(cliques, 1) << "Enter presses the focused button";
        EXPECT_EQ(janela->focusWidget(), foco) << "and the focus stays on it";
        break;
    case Depois::NaoPressiona:
        EXPECT_EQ(cliques, 0);
        EXPECT_EQ(janela->focusWidget(), proximo) << "a check box is an input box: Enter moves on";
        break;
    }
    // Only a window that still exists is closed and deleted, so one freed by Esc is not deleted
    // twice.
    if (janela) {
        janela->close();
        delete janela;
    }
}

// The last argument names each generated test after its nome, so every nome must be unique and
// made only of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Casos, TeclasDoMaster,
    ::testing::Values(
        CasoTecla{"EnterNaEditMuda", [](QWidget *p) { return new DBLineEdit(p); }, Qt::Key_Return, Depois::VaiAoProximo},
        CasoTecla{"EnterDoTecladoNumerico", [](QWidget *p) { return new DBLineEdit(p); }, Qt::Key_Enter, Depois::VaiAoProximo},
        CasoTecla{"EnterNaEditSemDadosMuda", [](QWidget *p) { return comTag(new QLineEdit(p), 1); }, Qt::Key_Return,
                  Depois::VaiAoProximo},
        CasoTecla{"EnterNaProcuraMuda", [](QWidget *p) { return new IncrementalSearch(p); }, Qt::Key_Return,
                  Depois::VaiAoProximo},
        CasoTecla{"EnterNoMemoQuebraALinha", [](QWidget *p) { return new DBMemo(p); }, Qt::Key_Return, Depois::NovaLinha},
        CasoTecla{"EnterNaEditTag1Fica", [](QWidget *p) { return comTag(new DBLineEdit(p), 1); }, Qt::Key_Return,
                  Depois::FicaNoControle},
        CasoTecla{"EnterNaDataTag1Fica", [](QWidget *p) { return comTag(new DBDateEdit(p), 1); }, Qt::Key_Return,
                  Depois::FicaNoControle},
        CasoTecla{"EnterNoComboTag0Muda", [](QWidget *p) { return new DBComboBox(p); }, Qt::Key_Return,
                  Depois::VaiAoProximo},
        CasoTecla{"EscNaGradeNaoFecha", [](QWidget *p) { return new DBGrid(p); }, Qt::Key_Escape, Depois::FicaAberta},
        CasoTecla{"EscNoComboTag1NaoFecha", [](QWidget *p) { return comTag(new DBComboBox(p), 1); }, Qt::Key_Escape,
                  Depois::FicaAberta},
        CasoTecla{"EscNaPesquisaTag1NaoFecha", [](QWidget *p) { return comTag(new DBLookupCombo(p), 1); },
                  Qt::Key_Escape, Depois::FicaAberta},
        CasoTecla{"EscNoMemoNaoFecha", [](QWidget *p) { return new DBMemo(p); }, Qt::Key_Escape, Depois::FicaAberta},
        CasoTecla{"EnterNoBotaoPressiona", [](QWidget *p) { return new QPushButton(QStringLiteral("Baixar"), p); },
                  Qt::Key_Return, Depois::Pressiona},
        CasoTecla{"EnterDoTecladoNumericoNoBotaoPressiona",
                  [](QWidget *p) { return new QPushButton(QStringLiteral("Confirmar"), p); }, Qt::Key_Enter,
                  Depois::Pressiona},
        CasoTecla{"EnterNoBotaoDeFerramentaPressiona",
                  [](QWidget *p) {
                      auto *b = new QToolButton(p);
                      b->setFocusPolicy(Qt::StrongFocus);
                      return b;
                  },
                  Qt::Key_Return, Depois::Pressiona},
        CasoTecla{"EnterNaCaixaDeMarcarMuda", [](QWidget *p) { return new QCheckBox(QStringLiteral("Todos"), p); },
                  Qt::Key_Return, Depois::NaoPressiona},
        CasoTecla{"EscNaEditFecha", [](QWidget *p) { return new DBLineEdit(p); }, Qt::Key_Escape, Depois::Fecha},
        CasoTecla{"EscNaEditTag2Fecha", [](QWidget *p) { return comTag(new DBLineEdit(p), 2); }, Qt::Key_Escape,
                  Depois::Fecha}),
    [](const ::testing::TestParamInfo<CasoTecla> &info) { return std::string(info.param.nome); });

TEST(MstMaster, GuardaONomeDaJanelaEDevolveOCursorNormal)
{
    // The window records its name on the system module reached through dtmSistema as the current
    // form, and also as its own object name.
    TdtmSistema sistema;
    QPointer<TmstMaster> janela = new TmstMaster(QStringLiteral("relPagamentos"));
    EXPECT_EQ(dtmSistema->FormularioAtual, QStringLiteral("relPagamentos"));
    EXPECT_EQ(janela->objectName(), QStringLiteral("relPagamentos"));

    // The cursor is made busy before showing and again before closing; the window is expected to
    // set it back to normal on Ativar and on close.
    Cursor::setBusy();
    janela->show();
    janela->Ativar();
    EXPECT_FALSE(Cursor::isBusy());

    Cursor::setBusy();
    janela->close();
    EXPECT_FALSE(Cursor::isBusy());
    // Runs the deletions queued with deleteLater, after which the closed window is expected to be
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull()) << "the window frees itself when it closes";
}

// ListarSelecionados joins the given field of each ticked row with commas, in dataset order, and
// gives an empty string when nothing is ticked; a text with a space, comma or quote is wrapped in
// double quotes with inner quotes doubled, so O "CHEFE" becomes "O ""CHEFE""" while ADM stays
// bare.
TEST(MstMaster, ListarSelecionadosDevolveOsMarcadosNaOrdemDoDataSet)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    const char *nomes[] = {"ADM", "FINANCEIRO 2", "A,B", "O \"CHEFE\"", "VENDAS"};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(db.connection().exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (?, ?)",
                                         {i + 1, QString::fromUtf8(nomes[i])}));
    DataSet grupos(&db.connection());
    grupos.setSql("SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO");
    grupos.setUpdateTable("SIS_GRUPOS");
    ASSERT_TRUE(grupos.open());
    TmstMaster *janela = new TmstMaster;
    CheckListBox lista;
    // Items are filled one per row in dataset order, so ticking items 0 and 4 picks the rows with
    // keys 1 and 5.
    lista.fillFromDataSet(&grupos, "TX_DESCRICAO");

    EXPECT_EQ(janela->ListarSelecionados(&lista, &grupos, "ID_GRUPO"), QString());
    lista.setChecked(0, true);
    lista.setChecked(4, true);
    EXPECT_EQ(janela->ListarSelecionados(&lista, &grupos, "ID_GRUPO"), QStringLiteral("1,5"));
    lista.setAllChecked(true);
    EXPECT_EQ(janela->ListarSelecionados(&lista, &grupos, "TX_DESCRICAO"),
              QStringLiteral("ADM,\"FINANCEIRO 2\",\"A,B\",\"O \"\"CHEFE\"\"\",VENDAS"));
    delete janela;
}

}
