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

-- Notes on a client of the subscription module (boletos sent by e-mail are
-- recorded here).  Created only when no other script has made it.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TBN_OBSERVACOES')) THEN
        EXECUTE STATEMENT 'CREATE TABLE TBN_OBSERVACOES (
            ID_OBSERVACAO   ID NOT NULL,
            ID_CLIENTE      ID,
            TX_OBSERVACAO   TL,
            ID_USUARIO      ID,
            DT_ATUALIZACAO  DT,
            CONSTRAINT PK_TBN_OBSERVACOES PRIMARY KEY (ID_OBSERVACAO))';
END^
SET TERM ; ^
