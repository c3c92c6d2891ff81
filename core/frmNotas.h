#pragma once
// Notas da versão: shown at each login until the user ticks "Não mostrar
// novamente"; the tick is saved (OcultarNotas, 1 or 0) whenever the window
// closes.
#include "mstMaster.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TfrmNotas : public TmstMaster {
    Q_OBJECT
public:
    explicit TfrmNotas(QWidget *parent = nullptr);

    QPlainTextEdit *memNotas;
    QCheckBox *chkOcultarNotas;
    QPushButton *btnFechar;

protected:
    void FormClose() override;
};
