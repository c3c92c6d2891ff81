-- Work tables of the reports, declared once: global temporary tables whose
-- rows belong to the attachment that wrote them and go with it.  The program
-- never makes or drops a table while it runs, so its database user needs no
-- right over the structure.

-- Demonstrativo de Resultados: one row per account of a run (ID_EXECUCAO
-- tells the runs of one attachment apart), read back by its layouts.
CREATE GLOBAL TEMPORARY TABLE ORV_DEMRES (
    ID_EXECUCAO         INTEGER NOT NULL,
    ID_PLANOCONTA       ID NOT NULL,
    TP_GRUPO            TP_1,
    TP_CONTA            TP_1,
    CD_CLASSIFICACAO    CD_20,
    TX_TITULO           TX_60,
    VL_01               NR,
    VL_02               NR,
    VL_03               NR,
    VL_04               NR,
    VL_05               NR,
    VL_06               NR,
    VL_07               NR,
    VL_08               NR,
    VL_09               NR,
    VL_10               NR,
    VL_11               NR,
    VL_12               NR,
    VL_13               NR,
    VL_14               NR,
    VL_15               NR,
    VL_16               NR,
    VL_17               NR,
    VL_18               NR,
    VL_19               NR,
    VL_20               NR,
    VL_21               NR,
    VL_22               NR,
    VL_23               NR,
    VL_24               NR,
    VL_25               NR,
    VL_26               NR,
    VL_27               NR,
    VL_28               NR,
    VL_29               NR,
    VL_30               NR,
    VL_31               NR,
    VL_TOTAL            NR,
    VL_MEDIO            NR,
    PR_DISTRIBUICAO     PR,
    CONSTRAINT PK_ORV_DEMRES PRIMARY KEY (ID_EXECUCAO, ID_PLANOCONTA)
) ON COMMIT PRESERVE ROWS;
