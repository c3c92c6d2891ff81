#pragma once
// "Produtos Comprados": the products whose latest purchase item belongs to a
// purchase from one supplier, with that item's quantity, unit and unit
// price.  Read when shown (hourglass), closed when the window closes.
#include "mstMaster.h"

#include <QVariant>
#include <memory>

class DBGrid;
class DataSet;
class QPushButton;

class TcadFornecedoresProdutos : public TmstMaster {
    Q_OBJECT
public:
    // `idFornecedor`: the supplier whose purchases are listed.
    explicit TcadFornecedoresProdutos(const QVariant &idFornecedor, QWidget *parent = nullptr);
    ~TcadFornecedoresProdutos() override;

    DataSet &qryProdutos() { return *m_qry; }
    DBGrid *grdProdutos;
    QPushButton *btnFechar;

    // The statement, with the supplier as its only parameter.
    static const char *const Sql;

    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    void FormClose() override;

private:
    std::unique_ptr<DataSet> m_qry;
    QVariant m_idFornecedor;
};
