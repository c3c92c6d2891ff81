-- Statement lines already applied ------------------------------------------
-- One row per bank statement line that became a settled title, so a line is
-- applied once whoever reads the file again.  TX_CHAVE names the line within
-- its account: "F" and the bank's FITID, or, where the bank gives none, "D"
-- and the date, the direction, the amount in cents and the document.  The
-- unique key (ID_CONTABANCARIA, TX_CHAVE) is added with the other unique keys.
CREATE TABLE ORV_EXTRATO_APLICADO (
    ID_APLICACAO        ID NOT NULL,
    ID_CONTABANCARIA    ID NOT NULL,
    TX_CHAVE            VARCHAR(120) NOT NULL,
    DT_MOVIMENTO        DT,
    TP_MOVIMENTO        TP_1,
    VL_MOVIMENTO        VL,
    CD_LANCAMENTO       CD_10,
    ID_PAGAMENTO        ID,
    ID_RECEBIMENTO      ID,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_EXTRATO_APLICADO PRIMARY KEY (ID_APLICACAO)
);
