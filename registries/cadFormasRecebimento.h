#pragma once
// Formas de Recebimento: a lista das formas com o código da NF-e, o limite e
// a situação, e o botão "Detalhes" que abre TcadFormasRecebimentoEditar com
// as contas, taxas e prazos da forma.  Fecha ao sair os conjuntos que abriu.
#include "cadTabelaCodigos.h"

class QPushButton;

class TcadFormasRecebimento : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadFormasRecebimento(QWidget *parent = nullptr);

    QPushButton *btnDetalhes;

    void btnDetalhesClick();

protected:
    void FormClose() override;

private:
    QList<DataSet *> m_abertos;
};
