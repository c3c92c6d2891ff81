#pragma once
// A row written by a plain statement while its dataset holds it (a cheque's
// value, a payable's cheque amounts): the row is read again from the
// database, and what the user changed in it since the edit began is put back,
// except the columns the statement wrote (`doBanco`).  A row being inserted
// is left alone.
#include <QStringList>

class DataSet;

void RelerLinhaEmEdicao(DataSet &d, const QStringList &doBanco);
