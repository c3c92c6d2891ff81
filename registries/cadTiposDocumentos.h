#pragma once
// Tipos de Documentos: Os tipos de documentos, com a numeração de cada um.
#include "cadTabelaCodigos.h"

class TcadTiposDocumentos : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadTiposDocumentos(QWidget *parent = nullptr);
};
