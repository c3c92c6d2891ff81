-- Work orders: the clients' equipment ---------------------------------------

CREATE TABLE VSN_EQUIPAMENTOS (
    ID_EQUIPAMENTO      ID NOT NULL,
    ID_CLIENTE          ID,
    CD_SERIE            CD_20,
    TX_DESCRICAO        TX_100,
    DT_COMPRA           DATE,
    DT_GARANTIA         DATE,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_EQUIPAMENTOS PRIMARY KEY (ID_EQUIPAMENTO)
);
CREATE INDEX IX_EQUIPAMENTOS_CLIENTE ON VSN_EQUIPAMENTOS (ID_CLIENTE);
