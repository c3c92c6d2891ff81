-- System tables: the company record, key counters, document numbering, users,
-- groups and access rights, report layouts, the database version and the
-- settings rows shared by every edition.  Keys come from SIS_CODIGOS (no
-- generators); the first rows are written by the system data module at
-- start-up.  No foreign keys: rows of these tables are written one by one by
-- the data modules, in whatever order their rules run.

-- The company, one row with ID_EMPRESA 1.
CREATE TABLE SIS_EMPRESA (
    ID_EMPRESA ID NOT NULL,
    TX_NOME TX_100,
    TX_FANTASIA TX_40,
    TX_ENDERECO TX_100,
    NR_NUMERO INTEGER,
    TX_COMPLEMENTO TX_20,
    TX_BAIRRO TX_60,
    TX_CIDADE TX_60,
    CD_CIDADE CD_10,
    TX_ESTADO TX_2,
    TX_CEP TX_9,
    TX_TELEFONE TX_20,
    TX_EMAIL TX_60,
    TX_WEBSITE TX_60,
    TX_CNPJ TX_18,
    TX_IE TX_20,
    TX_IM TX_20,
    BL_LOGOMARCA BL,
    TX_LOGOMARCA TX_40,
    TX_EMAIL_CONTA TX_40,
    TX_EMAIL_USUARIO TX_40,
    TX_EMAIL_SENHA TX_40,
    TX_EMAIL_SMTP TX_40,
    -- port numbers, held as integers in spite of the TX_ prefix
    TX_EMAIL_SMTP_PORTA INTEGER,
    TX_EMAIL_POP TX_40,
    TX_EMAIL_POP_PORTA INTEGER,
    TL_EMAIL_ASSINATURA TL,
    ID_USUARIO ID,
    DT_ATUALIZACAO DT,
    CONSTRAINT PK_SIS_EMPRESA PRIMARY KEY (ID_EMPRESA)
);

-- Key counters: ID_CODIGO is the last key given for the counter TX_TABELA.
CREATE TABLE SIS_CODIGOS (
    TX_TABELA TX_60 NOT NULL,
    ID_CODIGO ID,
    DT_ATUALIZACAO DT,
    CONSTRAINT PK_SIS_CODIGOS PRIMARY KEY (TX_TABELA)
);

-- Document numbering: CD_NUMERACAO is the last number given ("00000").
-- One row per numbering name, so that two computers creating the same
-- numbering at once cannot both insert it.
CREATE TABLE SIS_NUMERACAO (
    TX_TABELA TX_60,
    TX_DESCRICAO TX_60,
    CD_NUMERACAO CD_10,
    TP_AUTOMATICO TP_1,
    ID_USUARIO ID,
    DT_ATUALIZACAO DT,
    CONSTRAINT UQ_SIS_NUMERACAO_TX_TABELA UNIQUE (TX_TABELA)
);

-- Program users.  TX_SENHA and TX_SENHA2 hold a salted PBKDF2-SHA256 hash
-- of the password, never the password itself.  This table is stamped with
-- DT_ATUALIZACAO only: its ID_USUARIO is the user's own key.
CREATE TABLE SIS_USUARIOS (
    ID_USUARIO ID NOT NULL,
    TX_NOME TX_60,
    TX_USUARIO TX_20,
    TX_DESCRICAO TX_100,
    TX_SENHA TX_200,
    TX_SENHA2 TX_200,
    ID_GRUPO ID,
    ID_FUNCIONARIO ID,
    TP_DESATIVADA TP_1,
    TP_BLOQUEADA TP_1,
    TP_ALTERAR_LOGON TP_1,
    TP_ALTERAR_SENHA TP_1,
    TP_AVISO_BACKUP TP_1,
    TP_AVISO_ATUALIZACAO TP_1,
    TP_VALIDADE TP_1,
    TP_CENTROSCUSTO TP_1,
    TP_USUARIO TP_1,
    TX_EMAIL_NOME TX_60,
    TX_EMAIL_CONTA TX_60,
    TX_EMAIL_POP TX_60,
    TX_EMAIL_SMTP TX_60,
    TX_EMAIL_USUARIO TX_40,
    TX_EMAIL_SENHA TX_40,
    TX_EMAIL_COPIA TX_60,
    TX_EMAIL_POP_PORTA TX_10,
    TX_EMAIL_SMTP_PORTA TX_10,
    TP_EMAIL_SSL TP_1,
    DT_SENHA DT,
    DT_ATUALIZACAO DT,
    CONSTRAINT PK_SIS_USUARIOS PRIMARY KEY (ID_USUARIO)
);

-- User groups.
CREATE TABLE SIS_GRUPOS (
    ID_GRUPO ID NOT NULL,
    TX_DESCRICAO TX_60,
    ID_USUARIO ID,
    DT_ATUALIZACAO DT,
    CONSTRAINT PK_SIS_GRUPOS PRIMARY KEY (ID_GRUPO)
);

-- The catalogue of access codes, a tree by ID_PARENT ("ORV", "ORV.01", ...).
CREATE TABLE SIS_ACESSOS (
    ID_ACESSO ID NOT NULL,
    ID_PARENT ID,
    CD_ACESSO CD_20,
    TP_DESCRICAO TP_1,
    TX_DESCRICAO TX_100,
    TP_ACESSO TP_1,
    CONSTRAINT PK_SIS_ACESSOS PRIMARY KEY (ID_ACESSO)
);

-- The rights of a group: TP_ACESSO "S" allows, "N" refuses, "C" third state.
CREATE TABLE SIS_GRUPOS_ACESSOS (
    ID_GRUPO ID NOT NULL,
    ID_ACESSO ID NOT NULL,
    TP_ACESSO TP_1,
    TP_SENHA TP_1,
    ID_USUARIO ID,
    DT_ATUALIZACAO DT,
    CONSTRAINT PK_SIS_GRUPOS_ACESSOS PRIMARY KEY (ID_GRUPO, ID_ACESSO)
);

-- Cost centres a user is limited to (when the user's TP_CENTROSCUSTO is "S").
CREATE TABLE SIS_USUARIOS_CENTROSCUSTO (
    ID_USUARIO ID NOT NULL,
    ID_CENTROCUSTO ID
);

-- Report layouts, looked up by TX_RELATORIO.
CREATE TABLE SIS_RELATORIOS (
    ID_RELATORIO ID NOT NULL,
    CD_RELATORIO CD_100,
    TX_RELATORIO TX_100,
    TL_RELATORIO TL,
    TP_PADRAO TP_1,
    ID_USUARIO ID,
    DT_ATUALIZACAO DT,
    CONSTRAINT PK_SIS_RELATORIOS PRIMARY KEY (ID_RELATORIO)
);

-- The database version, one row without a key (the first row is written with
-- no values at all).
CREATE TABLE SIS_VERSAO (
    CD_VERSAO CD_10,
    CD_ANTERIOR CD_10,
    CD_ATUALIZAR CD_10
);

-- Printers.
CREATE TABLE SIS_IMPRESSORAS (
    ID_IMPRESSORA ID NOT NULL,
    TX_DESCRICAO TX_60,
    TX_PORTA TX_60,
    ID_USUARIO ID,
    DT_ATUALIZACAO DT,
    CONSTRAINT PK_SIS_IMPRESSORAS PRIMARY KEY (ID_IMPRESSORA)
);

-- Internet settings, one row with ID_INTERNET 1.
CREATE TABLE SIS_INTERNET (
    ID_INTERNET ID NOT NULL,
    TP_PROXY TP_1,
    TX_PROXY_SERVIDOR TX_40,
    TX_PROXY_PORTA TX_10,
    TX_PROXY_USUARIO TX_40,
    TX_PROXY_SENHA TX_40,
    TX_EMAIL_CONTA TX_40,
    TX_EMAIL_USUARIO TX_40,
    TX_EMAIL_SENHA TX_40,
    TX_EMAIL_SMTP TX_40,
    TX_EMAIL_POP TX_40,
    ID_USUARIO ID,
    DT_ATUALIZACAO DT,
    CONSTRAINT PK_SIS_INTERNET PRIMARY KEY (ID_INTERNET)
);

-- Settings of the outside backup program, one row with ID_BACKUP 1.
CREATE TABLE SIS_BACKUP (
    ID_BACKUP ID NOT NULL,
    HR_BACKUP_1 VARCHAR(5),
    HR_BACKUP_2 VARCHAR(5),
    HR_BACKUP_3 VARCHAR(5),
    HR_BACKUP_4 VARCHAR(5),
    TX_DIR_HDD TX_200,
    TX_DIR_CDR TX_200,
    TP_COMPACTAR TP_1,
    TX_SENHA TX_20,
    TX_FTP_SERVIDOR TX_60,
    TX_FTP_PORTA TX_10,
    TX_FTP_USUARIO TX_40,
    TX_FTP_SENHA TX_40,
    TX_FTP_DIRETORIO TX_200,
    ID_USUARIO ID,
    DT_ATUALIZACAO DT,
    CONSTRAINT PK_SIS_BACKUP PRIMARY KEY (ID_BACKUP)
);

-- Usage record per user; kept for the other editions, written by none here.
CREATE TABLE SIS_USUARIOS_ACESSOS (
    ID_ITEM ID,
    ID_USUARIO ID,
    TX_FORMULARIO TX_40,
    TX_HISTORICO TX_255,
    TX_COMPUTADOR TX_40,
    TX_MODULO TX_40,
    DT_ENTRADA DT,
    DT_SAIDA DT
);

-- Identification captions of the windows (status bar of the record editors),
-- by window class name.  Keys from the counter "SIS_IDENTIFICACAO".
CREATE TABLE QLT_IDENTIFICACOES (
    ID_IDENTIFICACAO ID NOT NULL,
    TX_FORMULARIO TX_60,
    TX_IDENTIFICACAO TX_100,
    ID_USUARIO ID,
    DT_ATUALIZACAO DT,
    CONSTRAINT PK_QLT_IDENTIFICACOES PRIMARY KEY (ID_IDENTIFICACAO)
);
