#pragma once
// "Clientes - Registro no Histórico": one history row for every client the
// client dataset lists (the marked clients, while the label printing has it
// filtered to them), with the date, action, attendant, situation and notes
// chosen here.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;

class TcadClientesRegistro : public QDialog {
    Q_OBJECT
public:
    explicit TcadClientesRegistro(QWidget *parent = nullptr);

    QDateEdit *edtData;
    QComboBox *cmbAcao, *cmbAtendente, *cmbSituacao;
    QPlainTextEdit *memObservacoes;
    QPushButton *btnRegistrar, *btnCancelar;

    void btnRegistrarClick();
    void btnCancelarClick();
};
