#pragma once
// Segmentos: a lista dos segmentos de clientes e fornecedores e a importação
// de um arquivo texto de descrições ("Ferramentas" / "Importar Segmentos").
#include "cadTabelaCodigos.h"
#include "db/MemTable.h"

class QAction;
class QMenuBar;

class TcadSegmentos : public TcadTabelaCodigos {
    Q_OBJECT
public:
    explicit TcadSegmentos(QWidget *parent = nullptr);

    QMenuBar *mnuPrincipal;
    QAction *mnuImportarSegmentos;
    // Tabela do arquivo importado: TX_DESCRICAO (60).
    MemTable txtSegmentos;

    void mnuImportarSegmentosClick();
};
