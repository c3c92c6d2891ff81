#pragma once
// Typing as office staff do: the box is entered, what it shows is selected
// and typed over with real key events, and Tab (or Enter, or Escape) leaves
// it; buttons are pressed from the keyboard.  Nothing here sets a value.
#include "ui/DBGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace Digitacao {

// Makes `janela` the active window, so focus moves as on the screen.
inline void ativar(QWidget *janela)
{
    janela->show();
    QApplication::setActiveWindow(janela);
    janela->activateWindow();
}

// Enters `caixa`, selects what it holds (Ctrl+A), types `texto` over it and
// leaves it with `saida` (Tab by default; Qt::Key_unknown stays in it).
inline void digitar(QWidget *caixa, const QString &texto, Qt::Key saida = Qt::Key_Tab)
{
    caixa->setFocus(Qt::TabFocusReason);
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caixa, Qt::Key_Delete);
    if (auto *e = qobject_cast<QLineEdit *>(caixa); e && !e->inputMask().isEmpty()) e->setCursorPosition(0);
    if (!texto.isEmpty()) QTest::keyClicks(caixa, texto);
    if (saida != Qt::Key_unknown) QTest::keyClick(caixa, saida);
}

// Types into the current cell of `grade` as staff do: F2 opens its editor,
// what it holds is selected and typed over, and Enter ends it.  The view
// takes the text on the event loop's next turn, which is let run.  A cell
// that refuses the text keeps its editor open.
inline void digitarCelula(DBGrid *grade, const QString &texto)
{
    QTest::keyClick(grade, Qt::Key_F2);
    QWidget *editor = grade->cellEditor();
    if (!editor) return;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Goes to a page of `abas` as staff do: a click on its tab.  A window's
// page may be built only then, so its boxes are reached after this.
inline void abrirPagina(QTabWidget *abas, QWidget *pagina)
{
    QTabBar *barra = abas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(abas->indexOf(pagina)).center());
}

// Presses a button from the keyboard: it takes the focus and Space is struck.
inline void pressionar(QAbstractButton *botao)
{
    botao->setFocus(Qt::TabFocusReason);
    QTest::keyClick(botao, Qt::Key_Space);
}

}
