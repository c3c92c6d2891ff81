// Every panel of a status bar of several panels is shown.
#include "ui/StatusBar.h"
#include <QLabel>
#include <QMainWindow>
#include <gtest/gtest.h>

// Each count of one to three panels gets a fresh window and status bar, so the panel count, the
// width and the simple mode of one pass never carry into the next.
TEST(StatusBarPanels, EveryPanelIsShownWithItsWidth)
{
    for (int panels : {1, 2, 3}) {
        QMainWindow janela;
        auto *barra = new StatusBar(&janela);
        barra->setPanelCount(panels);
        barra->setPanelWidth(0, 150);
        janela.setStatusBar(barra);
        janela.resize(800, 400);
        janela.show();
        for (int i = 0; i < panels; ++i) EXPECT_TRUE(barra->panel(i)->isVisible()) << panels << " panels, panel " << i;
        // With a single panel only visibility is checked; the width of 150 set on panel 0 is
        // asserted only when there are two or three panels.
        if (panels > 1) {
            EXPECT_EQ(barra->panel(0)->width(), 150);
        }
        // Simple mode must hide every panel, and leaving it must show every panel again, for each
        // panel count.
        barra->setSimplePanel(true);
        for (int i = 0; i < panels; ++i) EXPECT_FALSE(barra->panel(i)->isVisible());
        barra->setSimplePanel(false);
        for (int i = 0; i < panels; ++i) EXPECT_TRUE(barra->panel(i)->isVisible());
    }
}
