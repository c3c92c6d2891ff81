-- Retail: the items of a sale with their taxes.  Keys come from SIS_CODIGOS.

CREATE TABLE PLM_VENDAS_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_VENDA            ID,
    ID_PRODUTO          ID,
    ID_VENDEDOR         ID,
    CD_LOTE             CD_20,
    CD_SERIE            CD_20,
    TP_PRODUTO          TP_1,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    VL_TOTAL            VL,
    PR_DESCONTO         PR,
    CD_ORIGEM           CD_1,
    CD_CST              CD_10,
    CD_IPI_CST          CD_10,
    CD_PIS_CST          CD_10,
    CD_COFINS_CST       CD_10,
    CD_CRT              CD_1,
    PR_ICMS             PR,
    VL_ICMS_BC          VL,
    VL_ICMS             VL,
    PR_ICMS_ST_MARGEM   PR,
    PR_ICMS_ST          PR,
    VL_BASE_CALCULO_SUB VL,
    VL_ICMS_ST          VL,
    TP_IPI_CALCULO      TP_1,
    PR_IPI              PR,
    VL_IPI_BC           VL,
    NR_IPI_QUANTIDADE   NR,
    VL_IPI_UNIDADE      VL,
    TP_PIS_CALCULO      TP_1,
    PR_PIS              PR,
    VL_PIS_BC           VL,
    NR_PIS_QUANTIDADE   NR,
    VL_PIS_UNIDADE      VL,
    TP_COFINS_CALCULO   TP_1,
    PR_COFINS           PR,
    VL_COFINS_BC        VL,
    NR_COFINS_QUANTIDADE NR,
    VL_COFINS_UNIDADE   VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_VENDAS_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_VENDAS_PRODUTOS ON PLM_VENDAS_PRODUTOS (ID_VENDA);

-- Client orders and their items (ID_VENDA: the sale that billed the item).
CREATE TABLE PLM_PEDIDOS (
    ID_PEDIDO           ID NOT NULL,
    CD_PEDIDO           CD_10,
    ID_CLIENTE          ID,
    ID_VENDEDOR         ID,
    ID_ESTOQUE          ID,
    ID_COMISSAO         ID,
    ID_FABRICANTE       ID,
    ID_CONTA_RECEITA    ID,
    ID_TIPODOCUMENTO    ID,
    ID_FORMARECEBIMENTO ID,
    DT_PEDIDO           DATE,
    TP_SITUACAO         TP_1,
    TP_TABELA           TP_1,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PEDIDOS PRIMARY KEY (ID_PEDIDO)
);

CREATE TABLE PLM_PEDIDOS_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_PEDIDO           ID,
    ID_PRODUTO          ID,
    ID_VENDA            ID,
    CD_LOTE             CD_20,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PEDIDOS_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_PEDIDOS_PRODUTOS ON PLM_PEDIDOS_PRODUTOS (ID_PEDIDO);
