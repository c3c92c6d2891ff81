-- Collection: the months already billed per client, so a monthly billing run
-- never bills a client twice for one reference month.

CREATE TABLE ORV_FATURAMENTOS (
    ID_FATURAMENTO      ID NOT NULL,
    ID_CLIENTE          ID NOT NULL,
    CD_REFERENCIA       CD_7 NOT NULL,
    ID_RECEBIMENTO      ID,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_FATURAMENTOS PRIMARY KEY (ID_FATURAMENTO),
    CONSTRAINT UQ_ORV_FATURAMENTOS UNIQUE (ID_CLIENTE, CD_REFERENCIA)
);
