-- The database definition as it stood before the references between tables,
-- the unique keys of one-time events and the indexes of the document searches:
-- a database made by an earlier version, for the tests of the update.
-- Domains shared by every table.  Text columns keep the database's default
-- collation; searches by name add COLLATE UNICODE_CI_AI in the query.
CREATE DOMAIN ID AS INTEGER;
-- dates: the rules of several tables keep a time of day beside the date
CREATE DOMAIN DT AS TIMESTAMP;
CREATE DOMAIN VL AS DOUBLE PRECISION;
CREATE DOMAIN NR AS DOUBLE PRECISION;
CREATE DOMAIN PR AS DOUBLE PRECISION;
CREATE DOMAIN TL AS BLOB SUB_TYPE TEXT;
CREATE DOMAIN BL AS BLOB SUB_TYPE 0;
CREATE DOMAIN TP_1 AS VARCHAR(1);
CREATE DOMAIN TP_2 AS VARCHAR(2);
CREATE DOMAIN TP_3 AS VARCHAR(3);
CREATE DOMAIN CD_1 AS VARCHAR(1);
CREATE DOMAIN CD_2 AS VARCHAR(2);
CREATE DOMAIN CD_3 AS VARCHAR(3);
CREATE DOMAIN CD_4 AS VARCHAR(4);
CREATE DOMAIN CD_5 AS VARCHAR(5);
CREATE DOMAIN CD_6 AS VARCHAR(6);
CREATE DOMAIN CD_7 AS VARCHAR(7);
CREATE DOMAIN CD_8 AS VARCHAR(8);
CREATE DOMAIN CD_9 AS VARCHAR(9);
CREATE DOMAIN CD_10 AS VARCHAR(10);
CREATE DOMAIN CD_11 AS VARCHAR(11);
CREATE DOMAIN CD_12 AS VARCHAR(12);
CREATE DOMAIN CD_13 AS VARCHAR(13);
CREATE DOMAIN CD_14 AS VARCHAR(14);
CREATE DOMAIN CD_15 AS VARCHAR(15);
CREATE DOMAIN CD_16 AS VARCHAR(16);
CREATE DOMAIN CD_17 AS VARCHAR(17);
CREATE DOMAIN CD_18 AS VARCHAR(18);
CREATE DOMAIN CD_19 AS VARCHAR(19);
CREATE DOMAIN CD_20 AS VARCHAR(20);
CREATE DOMAIN CD_22 AS VARCHAR(22);
CREATE DOMAIN CD_25 AS VARCHAR(25);
CREATE DOMAIN CD_30 AS VARCHAR(30);
CREATE DOMAIN CD_35 AS VARCHAR(35);
CREATE DOMAIN CD_40 AS VARCHAR(40);
CREATE DOMAIN CD_44 AS VARCHAR(44);
CREATE DOMAIN CD_45 AS VARCHAR(45);
CREATE DOMAIN CD_47 AS VARCHAR(47);
CREATE DOMAIN CD_50 AS VARCHAR(50);
CREATE DOMAIN CD_54 AS VARCHAR(54);
CREATE DOMAIN CD_60 AS VARCHAR(60);
CREATE DOMAIN CD_70 AS VARCHAR(70);
CREATE DOMAIN CD_80 AS VARCHAR(80);
CREATE DOMAIN CD_100 AS VARCHAR(100);
CREATE DOMAIN CD_120 AS VARCHAR(120);
CREATE DOMAIN CD_150 AS VARCHAR(150);
CREATE DOMAIN CD_200 AS VARCHAR(200);
CREATE DOMAIN CD_250 AS VARCHAR(250);
CREATE DOMAIN CD_255 AS VARCHAR(255);
CREATE DOMAIN CD_300 AS VARCHAR(300);
CREATE DOMAIN CD_500 AS VARCHAR(500);
CREATE DOMAIN CD_1000 AS VARCHAR(1000);
CREATE DOMAIN CD_2000 AS VARCHAR(2000);
CREATE DOMAIN CD_4000 AS VARCHAR(4000);
CREATE DOMAIN TX_1 AS VARCHAR(1);
CREATE DOMAIN TX_2 AS VARCHAR(2);
CREATE DOMAIN TX_3 AS VARCHAR(3);
CREATE DOMAIN TX_4 AS VARCHAR(4);
CREATE DOMAIN TX_5 AS VARCHAR(5);
CREATE DOMAIN TX_6 AS VARCHAR(6);
CREATE DOMAIN TX_7 AS VARCHAR(7);
CREATE DOMAIN TX_8 AS VARCHAR(8);
CREATE DOMAIN TX_9 AS VARCHAR(9);
CREATE DOMAIN TX_10 AS VARCHAR(10);
CREATE DOMAIN TX_11 AS VARCHAR(11);
CREATE DOMAIN TX_12 AS VARCHAR(12);
CREATE DOMAIN TX_13 AS VARCHAR(13);
CREATE DOMAIN TX_14 AS VARCHAR(14);
CREATE DOMAIN TX_15 AS VARCHAR(15);
CREATE DOMAIN TX_16 AS VARCHAR(16);
CREATE DOMAIN TX_17 AS VARCHAR(17);
CREATE DOMAIN TX_18 AS VARCHAR(18);
CREATE DOMAIN TX_19 AS VARCHAR(19);
CREATE DOMAIN TX_20 AS VARCHAR(20);
CREATE DOMAIN TX_22 AS VARCHAR(22);
CREATE DOMAIN TX_25 AS VARCHAR(25);
CREATE DOMAIN TX_30 AS VARCHAR(30);
CREATE DOMAIN TX_35 AS VARCHAR(35);
CREATE DOMAIN TX_40 AS VARCHAR(40);
CREATE DOMAIN TX_44 AS VARCHAR(44);
CREATE DOMAIN TX_45 AS VARCHAR(45);
CREATE DOMAIN TX_47 AS VARCHAR(47);
CREATE DOMAIN TX_50 AS VARCHAR(50);
CREATE DOMAIN TX_54 AS VARCHAR(54);
CREATE DOMAIN TX_60 AS VARCHAR(60);
CREATE DOMAIN TX_70 AS VARCHAR(70);
CREATE DOMAIN TX_80 AS VARCHAR(80);
CREATE DOMAIN TX_100 AS VARCHAR(100);
CREATE DOMAIN TX_120 AS VARCHAR(120);
CREATE DOMAIN TX_150 AS VARCHAR(150);
CREATE DOMAIN TX_200 AS VARCHAR(200);
CREATE DOMAIN TX_250 AS VARCHAR(250);
CREATE DOMAIN TX_255 AS VARCHAR(255);
CREATE DOMAIN TX_300 AS VARCHAR(300);
CREATE DOMAIN TX_500 AS VARCHAR(500);
CREATE DOMAIN TX_1000 AS VARCHAR(1000);
CREATE DOMAIN TX_2000 AS VARCHAR(2000);
CREATE DOMAIN TX_4000 AS VARCHAR(4000);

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

-- Financial tables.
--
-- Keys come from the program's own counters (SIS_CODIGOS), so no generators.
-- No foreign keys: the program keeps its references itself, and deleting a
-- client, supplier or account together with its chart row must stay possible
-- while titles, sheets and transfers still name that row.
-- Every table ends with ID_USUARIO and DT_ATUALIZACAO (user and time of the last
-- change), except ORV_REMESSAS (only ID_USUARIO, beside DT_CRIACAO) and
-- ORV_CARTEIRAS (neither).
-- Dates are TIMESTAMP (domain DT) everywhere: several rules keep the time of
-- day, and the others store midnight.

-- Configuration -------------------------------------------------------------

CREATE TABLE ORV_CONFIGURACAO (
    ID_CONFIGURACAO                 ID NOT NULL,
    CD_CONTA_ATIVO                  CD_20,
    CD_CONTA_PASSIVO                CD_20,
    CD_CONTA_RECEITAS               CD_20,
    CD_CONTA_DESPESAS               CD_20,
    CD_CONTA_CONTASCAIXA            CD_20,
    CD_CONTA_CONTASBANCARIAS        CD_20,
    CD_CONTA_CLIENTES               CD_20,
    CD_CONTA_FORNECEDORES           CD_20,
    CD_CONTA_FUNCIONARIOS           CD_18,
    CD_CONTA_PAGAMENTOS             CD_20,
    PR_MULTA                        PR,
    PR_JUROS                        PR,
    PR_DESCONTO_DIA                 PR,
    PR_DESCONTO_FIXO                PR,
    TP_MENSAGEM_DESCONTO            TP_1,
    ID_FORMAPAGAMENTO_CHEQUE        ID,
    ID_FORMARECEBIMENTO_CAIXA       ID,
    ID_FORMAPAGAMENTO_CAIXA         ID,
    ID_FORMAPAGAMENTO_INTERNET      ID,
    ID_FORMARECEBIMENTO_CONCILIACAO ID,
    ID_FORMAPAGAMENTO_CONCILIACAO   ID,
    ID_DESPESAS_CONCILIACAO         ID,
    ID_RECEITAS_CONCILIACAO         ID,
    NR_DIGITO_VERIFICADOR           NR,
    ID_USUARIO                      ID,
    DT_ATUALIZACAO                  DT,
    CONSTRAINT PK_ORV_CONFIGURACAO PRIMARY KEY (ID_CONFIGURACAO)
);

-- Chart of accounts and cost centres ----------------------------------------

CREATE TABLE ORV_PLANOCONTAS (
    ID_PLANOCONTA       ID NOT NULL,
    TX_TITULO           TX_60,
    CD_PLANOCONTA       CD_20,
    CD_CLASSIFICACAO    CD_20,
    TP_CONTA            TP_1,
    TP_ORIGEM           TP_1,
    TP_GRUPO            TP_1,
    TP_ACESSO           TP_1,
    TP_CONTACORRENTE    TP_1,
    TP_CONTABILIZAR     TP_1,
    TP_EXPORTACAO       TP_1,
    TP_SITUACAO         TP_1,
    TP_CUSTO            TP_1,
    TP_APROPRIACAO      TP_1,
    TP_CAMPO            TP_1,
    TP_RELATORIO        TP_1,
    ID_CONTA_RATEIO     ID,
    ID_CONTA_CALCULO    ID,
    PR_CALCULO          PR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_PLANOCONTAS PRIMARY KEY (ID_PLANOCONTA)
);
CREATE INDEX IX_PLANOCONTAS_CLASSIFICACAO ON ORV_PLANOCONTAS (CD_CLASSIFICACAO, TX_TITULO);
CREATE INDEX IX_PLANOCONTAS_TITULO ON ORV_PLANOCONTAS (TX_TITULO);

CREATE TABLE ORV_CENTROSCUSTO (
    ID_CENTROCUSTO      ID NOT NULL,
    CD_CLASSIFICACAO    CD_20,
    TX_TITULO           TX_60,
    CD_CENTROCUSTO      CD_20,
    TP_CONTA            VARCHAR(18),
    TP_SITUACAO         TP_1,
    ID_PARENT           ID,
    TP_ACESSO           TP_1,
    TP_PADRAO           TP_1,
    TP_CONTABILIZAR     TP_1,
    TP_CUSTO            TP_1,
    TP_APROPRIACAO      TP_1,
    ID_CONTA_RATEIO     ID,
    ID_CONTA_DESPESA    ID,
    TP_CENTROCUSTO      TP_1,
    TX_NOME             TX_60,
    TX_ENDERECO         TX_60,
    NR_NUMERO           INTEGER,
    TX_COMPLEMENTO      TX_40,
    TX_BAIRRO           TX_60,
    TX_CIDADE           TX_40,
    TX_ESTADO           TX_2,
    TX_CEP              TX_9,
    CD_MUNICIPIO        CD_20,
    TX_TELEFONE         TX_40,
    TX_EMAIL            TX_40,
    TX_CNPJ             TX_18,
    TX_IE               TX_15,
    TX_IM               TX_20,
    DT_ABERTURA         DT,
    DT_ENCERRAMENTO     DT,
    DT_EXPORTACAO       DT,
    DT_IMPORTACAO       DT,
    PR_ENCARGOS         PR,
    PR_COMPRAS          PR,
    PR_AVISO            PR,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CENTROSCUSTO PRIMARY KEY (ID_CENTROCUSTO)
);
CREATE INDEX IX_CENTROSCUSTO_CLASSIFICACAO ON ORV_CENTROSCUSTO (CD_CLASSIFICACAO, TX_TITULO);

-- Clients --------------------------------------------------------------------
-- Shared with the sibling editions: the enrolment, personal and parent blocks
-- are filled by their windows only.

CREATE TABLE ORV_CLIENTES (
    ID_CLIENTE              ID NOT NULL,
    TX_NOME                 TX_60,
    TX_FANTASIA             TX_60,
    CD_CLIENTE              CD_10,
    ID_PLANOCONTA           ID,
    TP_CLIENTE              TP_1,
    TP_SITUACAO             TP_1,
    TP_CADASTRO             TP_1,
    DT_CADASTRO             DT,
    DT_CANCELAMENTO         DT,
    TX_MOTIVO_CANCELAMENTO  TX_100,
    TP_SELECIONADO          TP_1,
    CD_IDENTIFICACAO        CD_20,
    ID_PERFIL               ID,
    ID_SEGMENTO             ID,
    ID_ATIVIDADE            ID,
    ID_TIPOCONTATO          ID,
    ID_POTENCIAL            ID,
    ID_AREA                 ID,
    TX_ATIVIDADES           TX_255,
    -- main address
    TX_ENDERECO             TX_60,
    NR_NUMERO               INTEGER,
    TX_COMPLEMENTO          TX_20,
    TX_BAIRRO               TX_60,
    TX_CIDADE               TX_60,
    CD_CIDADE               CD_10,
    TX_ESTADO               TX_2,
    TX_CEP                  TX_9,
    TX_PAIS                 TX_60,
    CD_PAIS                 CD_10,
    -- billing address
    TP_COB_PRINCIPAL        TP_1,
    TX_COB_ENDERECO         TX_60,
    NR_COB_NUMERO           INTEGER,
    TX_COB_COMPLEMENTO      TX_20,
    TX_COB_BAIRRO           TX_60,
    TX_COB_CIDADE           TX_60,
    TX_COB_ESTADO           TX_2,
    TX_COB_CEP              TX_9,
    TX_COB_CONTATO          TX_60,
    -- delivery address
    TP_ENT_PRINCIPAL        TP_1,
    TX_ENT_ENDERECO         TX_60,
    NR_ENT_NUMERO           INTEGER,
    TX_ENT_COMPLEMENTO      TX_20,
    TX_ENT_BAIRRO           TX_60,
    TX_ENT_CIDADE           TX_60,
    TX_ENT_ESTADO           TX_2,
    TX_ENT_CEP              TX_9,
    TX_ENT_CONTATO          TX_60,
    -- contact
    TX_TELEFONE             TX_40,
    TX_CELULAR              TX_40,
    TX_FAX                  TX_40,
    TX_TELEFONE_COMERCIAL   TX_20,
    TX_TELEFONE_CONTATO     TX_20,
    TX_TELEFONE_CELULAR     TX_20,
    TX_TELEFONE_RESIDENCIAL TX_20,
    TX_EMAIL                TX_40,
    TX_WEBSITE              TX_40,
    TX_SKYPE                TX_60,
    TX_MSN                  TX_60,
    TX_CONTATO              TX_60,
    -- documents
    TX_CPF                  TX_14,
    TX_CI                   TX_60,
    TX_CI_ORGAO             TX_10,
    DT_CI_EMISSAO           DT,
    TX_CNPJ                 TX_18,
    TX_IE                   TX_15,
    TX_IM                   TX_20,
    DT_NASCIMENTO           DT,
    DT_FUNDACAO             DT,
    TL_SOCIOS               TL,
    -- on-line access
    TP_INTERNET             TP_1,
    TX_LOGIN                TX_20,
    TX_SENHA                TX_20,
    -- billing defaults
    ID_PRAZORECEBIMENTO     ID,
    ID_FORMARECEBIMENTO     ID,
    ID_FORMA_RECEBIMENTO    ID,
    ID_CONTA_RECEITA        ID,
    ID_CENTROCUSTO          ID,
    ID_CONTA_DEBITO         ID,
    ID_CONTA_CREDITO        ID,
    NR_VENCIMENTO_1         INTEGER,
    NR_VENCIMENTO_2         INTEGER,
    NR_VENCIMENTO_3         INTEGER,
    VL_MENSALIDADE_1        VL,
    VL_MENSALIDADE_2        VL,
    VL_MENSALIDADE_3        VL,
    TP_COBRANCA             TP_1,
    CD_COBRANCA             CD_10,
    DT_FATURAMENTO          DT,
    TP_FATURAMENTO          TP_1,
    TP_DEBITOAUTOMATICO     TP_1,
    TP_TABELA               TP_1,
    -- sales and edition links
    TP_VENDA                TP_1,
    TP_BENEFICIAMENTO       TP_1,
    PR_DESCONTO             PR,
    ID_VENDEDOR             ID,
    ID_PONTOVENDA           ID,
    ID_TRANSPORTADORA       ID,
    ID_CFOP                 ID,
    ID_PRODUTO              ID,
    ID_FORNECEDOR           ID,
    ID_ROTA                 ID,
    ID_CONDOMINIO           ID,
    ID_CREDOR               ID,
    ID_INDICACAO            ID,
    ID_CONVENIO             ID,
    VL_LIMITE               VL,
    VL_DISPONIVEL           VL,
    TP_CORRENTISTA          TP_1,
    DT_SALDO                DT,
    VL_SALDO                VL,
    TP_SPC                  TP_1,
    DT_SPC                  DT,
    DT_COMPRA               DT,
    VL_COMPRAS_ULTIMA       VL,
    VL_COMPRAS_TOTAL        VL,
    VL_COMPRAS_MEDIO        VL,
    NR_TOTAL                NR,
    NR_CLASSIFICACAO        INTEGER,
    TX_AVISO                TX_60,
    -- personal data
    TP_ESTADOCIVIL          TP_1,
    TP_SEXO                 TP_1,
    TP_CORRESPONDENCIA      TP_1,
    TP_FUMANTE              TP_1,
    TP_FINANCEIRO           TP_1,
    TP_RESIDENCIA           TP_1,
    TP_PASSE                TP_1,
    TP_SANGUE_TIPO          TP_1,
    TP_SANGUE_RH            TP_1,
    TX_PROFISSAO            TX_60,
    TX_CARGO                TX_60,
    TX_EMPRESA              TX_60,
    TX_CONJUGE              TX_60,
    TX_INDICACAO            TX_60,
    TX_REFERENCIA           TX_60,
    TX_IMAGEM               TX_60,
    TX_FOTO                 TX_60,
    TX_TRANSPORTE           TX_60,
    TX_ESCOLA               TX_60,
    TX_ESCOLA_ANTERIOR      TX_60,
    TX_RELIGIAO             TX_40,
    TX_NACIONALIDADE        TX_40,
    TX_NATURALIDADE         TX_40,
    TX_COR                  TX_20,
    TX_SERIE_ANTERIOR       TX_10,
    TX_TEMPO_TRABALHO       TX_10,
    VL_SALARIO              VL,
    VL_SALARIO_CONJUGE      VL,
    NR_PASSES               INTEGER,
    NR_MESES_CORTESIA       NR,
    DT_MATRICULA            DT,
    DT_CONTRATO             DT,
    CD_CONTRATO             CD_20,
    -- birth certificate
    TX_CERT_TERMO           TX_20,
    TX_CERT_FOLHA           TX_20,
    TX_CERT_LIVRO           TX_20,
    DT_CERT_EMISSAO         DT,
    TX_CERT_ESTADO          TX_2,
    TX_CERT_CARTORIO        TX_40,
    -- siblings
    TX_IRMAO_NOME_1         TX_60,
    TX_IRMAO_NOME_2         TX_60,
    TX_IRMAO_SERIE_1        TX_10,
    TX_IRMAO_SERIE_2        TX_10,
    -- father
    TX_PAI_NOME             TX_60,
    TX_PAI_ENDERECO         TX_60,
    TX_PAI_BAIRRO           TX_60,
    TX_PAI_CIDADE           TX_60,
    TX_PAI_ESTADO           TX_2,
    TX_PAI_CEP              TX_9,
    TX_PAI_TELEFONE         TX_40,
    TX_PAI_NACIONALIDADE    TX_40,
    TX_PAI_PROFISSAO        TX_40,
    TX_PAI_INSTRUCAO        TX_40,
    TX_PAI_CPF              TX_14,
    TX_PAI_CI               TX_60,
    TX_PAI_CI_ORGAO         TX_10,
    TX_PAI_TRAB_ENDERECO    TX_60,
    TX_PAI_TRAB_TELEFONE    TX_60,
    DT_PAI_CI_EMISSAO       DT,
    -- mother
    TX_MAE_NOME             TX_60,
    TX_MAE_ENDERECO         TX_60,
    TX_MAE_BAIRRO           TX_60,
    TX_MAE_CIDADE           TX_60,
    TX_MAE_ESTADO           TX_2,
    TX_MAE_CEP              TX_9,
    TX_MAE_TELEFONE         TX_40,
    TX_MAE_NACIONALIDADE    TX_40,
    TX_MAE_PROFISSAO        TX_40,
    TX_MAE_INSTRUCAO        TX_40,
    TX_MAE_CPF              TX_14,
    TX_MAE_CI               TX_60,
    TX_MAE_CI_ORGAO         TX_10,
    TX_MAE_TRAB_ENDERECO    TX_60,
    TX_MAE_TRAB_TELEFONE    TX_60,
    DT_MAE_CI_EMISSAO       DT,
    -- person responsible
    TX_RESP_NOME            TX_60,
    TX_RESP_ENDERECO        TX_60,
    TX_RESP_BAIRRO          TX_60,
    TX_RESP_CIDADE          TX_60,
    TX_RESP_ESTADO          TX_2,
    TX_RESP_CEP             TX_9,
    TX_RESP_TELEFONE        TX_40,
    TX_RESP_NACIONALIDADE   TX_40,
    TX_RESP_PROFISSAO       TX_40,
    TX_RESP_INSTRUCAO       TX_40,
    TX_RESP_CPF             TX_14,
    TX_RESP_CI              TX_60,
    TX_RESP_CI_ORGAO        TX_10,
    TX_RESP_TRAB_ENDERECO   TX_60,
    TX_RESP_TRAB_TELEFONE   TX_60,
    DT_RESP_CI_EMISSAO      DT,
    -- notes
    TL_OBSERVACOES_1        TL,
    TL_OBSERVACOES_2        TL,
    TL_OBSERVACOES_3        TL,
    TL_OBSERVACOES_4        TL,
    TL_OBSERVACOES_5        TL,
    TL_OBSERVACOES_6        TL,
    ID_USUARIO              ID,
    DT_ATUALIZACAO          DT,
    CONSTRAINT PK_ORV_CLIENTES PRIMARY KEY (ID_CLIENTE)
);
CREATE INDEX IX_CLIENTES_NOME ON ORV_CLIENTES (TX_NOME);
CREATE INDEX IX_CLIENTES_CODIGO ON ORV_CLIENTES (CD_CLIENTE);
CREATE INDEX IX_CLIENTES_PLANOCONTA ON ORV_CLIENTES (ID_PLANOCONTA);

CREATE TABLE ORV_CLIENTES_CONTATOS (
    ID_CONTATO          ID NOT NULL,
    ID_CLIENTE          ID,
    TX_NOME             TX_60,
    TX_SETOR            TX_40,
    TX_COMERCIAL        TX_40,
    TX_CELULAR          TX_40,
    TX_EMAIL            TX_40,
    DT_NASCIMENTO       DT,
    TP_IMPRESSAO        TP_1,
    TP_PRINCIPAL        TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CLIENTES_CONTATOS PRIMARY KEY (ID_CONTATO)
);
CREATE INDEX IX_CLIENTES_CONTATOS_CLIENTE ON ORV_CLIENTES_CONTATOS (ID_CLIENTE);

CREATE TABLE ORV_CLIENTES_COMERCIAIS (
    ID_REFERENCIA       ID NOT NULL,
    ID_CLIENTE          ID,
    TX_EMPRESA          TX_60,
    TX_CONTATO          TX_60,
    TX_TELEFONE         TX_40,
    TX_DESDE            TX_20,
    TX_MEDIA            TX_40,
    TX_FREQUENCIA       TX_60,
    TX_OBSERVACOES      TX_255,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CLIENTES_COMERCIAIS PRIMARY KEY (ID_REFERENCIA)
);
CREATE INDEX IX_CLIENTES_COMERCIAIS_CLIENTE ON ORV_CLIENTES_COMERCIAIS (ID_CLIENTE);

CREATE TABLE ORV_CLIENTES_BANCOS (
    ID_REFERENCIA       ID NOT NULL,
    ID_CLIENTE          ID,
    TX_BANCO            TX_60,
    CD_BANCO            CD_3,
    CD_AGENCIA          CD_10,
    CD_AGENCIA_DV       CD_1,
    CD_CONTA            CD_10,
    CD_CONTA_DV         CD_10,
    TX_CONTATO          TX_60,
    TX_DESDE            TX_20,
    TP_CHEQUE           TP_1,
    TX_OBSERVACOES      TX_255,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CLIENTES_BANCOS PRIMARY KEY (ID_REFERENCIA)
);
CREATE INDEX IX_CLIENTES_BANCOS_CLIENTE ON ORV_CLIENTES_BANCOS (ID_CLIENTE);

CREATE TABLE ORV_CLIENTES_CHEQUES (
    ID_CHEQUE           ID NOT NULL,
    ID_CLIENTE          ID,
    TX_BANCO            TX_10,
    TX_AGENCIA          TX_10,
    TX_CONTA            TX_10,
    TX_EMITENTE         TX_60,
    TX_CHEQUE           TX_20,
    VL_CHEQUE           VL,
    DT_VENCIMENTO       DT,
    DT_DEVOLUCAO        DT,
    ID_ALINEA_1         ID,
    ID_ALINEA_2         ID,
    TX_OBSERVACAO       TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CLIENTES_CHEQUES PRIMARY KEY (ID_CHEQUE)
);
CREATE INDEX IX_CLIENTES_CHEQUES_CLIENTE ON ORV_CLIENTES_CHEQUES (ID_CLIENTE);

CREATE TABLE ORV_CLIENTES_RELACOES (
    ID_ITEM             ID NOT NULL,
    ID_CLIENTE          ID,
    ID_RELACAO          ID,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CLIENTES_RELACOES PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_CLIENTES_RELACOES_CLIENTE ON ORV_CLIENTES_RELACOES (ID_CLIENTE);

CREATE TABLE ORV_CLIENTES_SPC (
    ID_SPC              ID NOT NULL,
    ID_CLIENTE          ID,
    TP_SPC              TP_1,
    DT_SPC              DT,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CLIENTES_SPC PRIMARY KEY (ID_SPC)
);
CREATE INDEX IX_CLIENTES_SPC_CLIENTE ON ORV_CLIENTES_SPC (ID_CLIENTE);

-- Suppliers ------------------------------------------------------------------

CREATE TABLE ORV_FORNECEDORES (
    ID_FORNECEDOR       ID NOT NULL,
    TX_NOME             TX_60,
    TX_FANTASIA         TX_60,
    CD_FORNECEDOR       CD_10,
    ID_PLANOCONTA       ID,
    TP_FORNECEDOR       TP_1,
    TP_SITUACAO         TP_1,
    DT_CADASTRO         DT,
    ID_PERFIL           ID,
    ID_SEGMENTO         ID,
    ID_ATIVIDADE        ID,
    TX_ATIVIDADES       TX_255,
    TX_ENDERECO         TX_60,
    TX_BAIRRO           TX_60,
    TX_CIDADE           TX_60,
    TX_ESTADO           TX_2,
    TX_CEP              TX_9,
    TX_PAIS             TX_60,
    TX_TELEFONE         TX_40,
    TX_FAX              TX_40,
    TX_EMAIL            TX_60,
    TX_WEBSITE          TX_60,
    TX_CONTATO          TX_60,
    TX_MSN              TX_60,
    TX_SKYPE            TX_60,
    DT_NASCIMENTO       DT,
    DT_FUNDACAO         DT,
    TX_CPF              TX_14,
    TX_CI               TX_60,
    TX_CNPJ             TX_18,
    TX_IE               TX_15,
    TX_IM               TX_20,
    TP_EXTRANET         TP_1,
    TX_LOGIN            TX_20,
    TX_SENHA            TX_20,
    TX_LEMBRETE         TX_100,
    ID_FORMAPAGAMENTO   ID,
    ID_PRAZOPAGAMENTO   ID,
    ID_CENTROCUSTO      ID,
    ID_CONTA_DESPESA    ID,
    TX_LOCAL_PAGAMENTO  TX_60,
    TP_SELECIONADO      TP_1,
    TL_OBSERVACOES      TL,
    TL_SOCIOS           TL,
    TL_DESCRICAO        TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_FORNECEDORES PRIMARY KEY (ID_FORNECEDOR)
);
CREATE INDEX IX_FORNECEDORES_NOME ON ORV_FORNECEDORES (TX_NOME);
CREATE INDEX IX_FORNECEDORES_PLANOCONTA ON ORV_FORNECEDORES (ID_PLANOCONTA);

CREATE TABLE ORV_FORNECEDORES_CONTATOS (
    ID_CONTATO          ID NOT NULL,
    ID_FORNECEDOR       ID,
    TX_NOME             TX_60,
    TX_SETOR            TX_40,
    TX_COMERCIAL        TX_40,
    TX_CELULAR          TX_40,
    TX_EMAIL            TX_40,
    DT_NASCIMENTO       DT,
    TP_IMPRESSAO        TP_1,
    TP_PRINCIPAL        TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_FORNECEDORES_CONTATOS PRIMARY KEY (ID_CONTATO)
);
CREATE INDEX IX_FORNECEDORES_CONTATOS_FORN ON ORV_FORNECEDORES_CONTATOS (ID_FORNECEDOR);

CREATE TABLE ORV_FORNECEDORES_COMERCIAIS (
    ID_REFERENCIA       ID NOT NULL,
    ID_FORNECEDOR       ID,
    TX_EMPRESA          TX_60,
    TX_CONTATO          TX_60,
    TX_TELEFONE         TX_40,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_FORNECEDORES_COMERCIAIS PRIMARY KEY (ID_REFERENCIA)
);
CREATE INDEX IX_FORNECEDORES_COMERCIAIS_FORN ON ORV_FORNECEDORES_COMERCIAIS (ID_FORNECEDOR);

CREATE TABLE ORV_FORNECEDORES_BANCOS (
    ID_REFERENCIA       ID NOT NULL,
    ID_FORNECEDOR       ID,
    TX_BANCO            TX_60,
    CD_BANCO            CD_3,
    CD_AGENCIA          CD_10,
    CD_AGENCIA_DV       CD_1,
    CD_CONTA            CD_10,
    CD_CONTA_DV         CD_10,
    TX_CONTATO          TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_FORNECEDORES_BANCOS PRIMARY KEY (ID_REFERENCIA)
);
CREATE INDEX IX_FORNECEDORES_BANCOS_FORN ON ORV_FORNECEDORES_BANCOS (ID_FORNECEDOR);

-- Cash and bank accounts ------------------------------------------------------

CREATE TABLE ORV_CONTASCAIXA (
    ID_CONTACAIXA       ID NOT NULL,
    TX_DESCRICAO        TX_60,
    ID_PLANOCONTA       ID,
    TP_SITUACAO         TP_1,
    VL_SALDO            VL,
    DT_SALDO            DT,
    TP_DOCUMENTO        TP_1,
    CD_DOCUMENTO        CD_10,
    TX_IMPRESSORA       TX_100,
    NR_AVANCO           NR,
    TP_CORTAR           TP_1,
    ID_USUARIO_CAIXA    ID,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CONTASCAIXA PRIMARY KEY (ID_CONTACAIXA)
);

CREATE TABLE ORV_CONTASBANCARIAS (
    ID_CONTABANCARIA        ID NOT NULL,
    TX_DESCRICAO            TX_60,
    ID_PLANOCONTA           ID,
    TP_SITUACAO             TP_1,
    TP_CONTA                TP_1,
    TP_PADRAO               TP_1,
    TX_TITULAR              TX_60,
    TX_CNPJ                 TX_18,
    TX_BANCO                TX_60,
    CD_BANCO                CD_3,
    CD_BANCO_DV             CD_1,
    CD_AGENCIA              CD_10,
    CD_AGENCIA_DV           CD_1,
    CD_CONTA                CD_10,
    CD_CONTA_DV             CD_1,
    TX_GERENTE              TX_60,
    TX_TELEFONE             TX_60,
    TX_EMAIL                TX_60,
    VL_SALDO_BANCARIO       VL,
    VL_SALDO_DISPONIVEL     VL,
    DT_SALDO                DT,
    VL_ESPECIAL             VL,
    PR_ESPECIAL             PR,
    VL_EMPRESTIMO           VL,
    PR_EMPRESTIMO           PR,
    VL_APLICACAO            VL,
    PR_TAXA_APLICACAO       PR,
    VL_PAGAMENTOS           VL,
    VL_TRANSFERENCIAS       VL,
    TP_CHEQUE               TP_1,
    CD_CHEQUE               CD_10,
    TP_IMPRESSAO_CHEQUES    TP_1,
    TP_PORTA_SERIAL         TP_1,
    TX_LOCAL_EMISSAO        TX_20,
    TP_DOCUMENTO            TP_1,
    CD_DOCUMENTO            CD_10,
    ID_FORMARECEBIMENTO     ID,
    ID_FORMA_DEBITO         ID,
    ID_FORNECEDOR           ID,
    ID_CENTROCUSTO          ID,
    ID_FORMA_BOLETO         ID,
    -- bank-collection setup
    TP_COBRANCA             TP_1,
    CD_COBRANCA             CD_20,
    CD_CARTEIRA             CD_3,
    CD_VARIACAO             CD_3,
    CD_CONVENIO             CD_20,
    CD_CONTRATO             CD_20,
    CD_IDENTIFICADOR        CD_1,
    TP_NUMERACAO            TP_2,
    TP_REMESSA              TP_3,
    NR_REMESSA              INTEGER,
    DT_REMESSA              DT,
    TP_FORMATO              VARCHAR(18),
    VL_COBRANCA             VL,
    TP_ADICIONAR_COBRANCA   TP_1,
    TX_LOCALPAGAMENTO_1     TX_60,
    TX_LOCALPAGAMENTO_2     TX_60,
    BL_LOGO                 BL,
    ID_USUARIO              ID,
    DT_ATUALIZACAO          DT,
    CONSTRAINT PK_ORV_CONTASBANCARIAS PRIMARY KEY (ID_CONTABANCARIA)
);

-- Titles ---------------------------------------------------------------------

CREATE TABLE ORV_RECEBIMENTOS (
    ID_RECEBIMENTO          ID NOT NULL,
    TP_RECEBIMENTO          TP_1,
    TP_SITUACAO             TP_1,
    TP_LANCAMENTO           TP_3,
    ID_LANCAMENTO           ID,
    ID_CONTA_DEBITO         ID,
    ID_CONTA_RECEITA        ID,
    ID_CONTA_CREDITO        ID,
    ID_CENTROCUSTO          ID,
    ID_TIPODOCUMENTO        ID,
    ID_TIPORECEBIMENTO      ID,
    ID_PRAZORECEBIMENTO     ID,
    ID_FORMA_CREDITO        ID,
    ID_FORMA_DEBITO         ID,
    ID_FORMA_CREDITO_1      ID,
    ID_FORMA_CREDITO_2      ID,
    ID_FORMA_CREDITO_3      ID,
    VL_FORMA_1              VL,
    VL_FORMA_2              VL,
    VL_FORMA_3              VL,
    VL_COMPLEMENTO          VL,
    CD_CREDITO              CD_20,
    CD_DEBITO               CD_20,
    TX_REFERENCIA           TX_20,
    TX_DESCRICAO            TX_100,
    NR_PARCELA              INTEGER,
    NR_PARCELAS             INTEGER,
    DT_EMISSAO              DT,
    DT_LANCAMENTO           DT,
    DT_VENCIMENTO           DT,
    DT_RECEBIMENTO          DT,
    DT_CREDITO              DT,
    DT_PREVISAO             DT,
    TP_PREVISAO             TP_1,
    VL_DOCUMENTO            VL,
    VL_RECEBIMENTO          VL,
    VL_MULTA                VL,
    VL_JUROS                VL,
    VL_DESCONTO             VL,
    PR_BOLETO_JUROS         PR,
    PR_BOLETO_MULTA         PR,
    PR_BOLETO_DESCONTO_DIA  PR,
    PR_BOLETO_DESCONTO_FIXO PR,
    VL_BOLETO_JUROS         VL,
    VL_BOLETO_MULTA         VL,
    VL_BOLETO_DESCONTO_DIA  VL,
    VL_BOLETO_DESCONTO_FIXO VL,
    VL_BOLETO_TAXA          VL,
    NR_PROTESTO             INTEGER,
    TL_MENSAGENS            TL,
    TL_INSTRUCOES           TL,
    TL_OBSERVACAO           TL,
    TP_COBRANCA             TP_1,
    TP_CONFERIDO            TP_1,
    TP_CONTABILIZAR         TP_1,
    TP_CUSTO                TP_1,
    TP_NOTAFISCAL           TP_1,
    TP_PRIORIDADE           TP_1,
    TP_EXPORTADO_ACEITE     TP_1,
    DT_EXPORTACAO_ACEITE    DT,
    TP_EXPORTADO_BAIXA      TP_1,
    DT_EXPORTACAO_BAIXA     DT,
    -- remittance and return; ID_REMESSA is the remittance that last sent the title
    ID_REMESSA              ID,
    DT_REMESSA              DT,
    DT_RETORNO              DT,
    DT_OCORRENCIA           DT,
    TP_OCORRENCIA           TP_2,
    CD_REGISTRO             CD_20,
    TX_MOTIVO               TX_100,
    DT_IMPRESSAO_COBRANCA   DT,
    DT_IMPRESSAO_NF         DT,
    DT_NFE_EMISSAO          DT,
    CD_NFE_NUMERO           CD_10,
    CD_NFE_PROTOCOLO        CD_20,
    ID_AUTORIZACAO          ID,
    ID_CONVENIO             ID,
    CD_RECIBO               CD_10,
    -- a cheque drawn by someone else
    TP_CHEQUE               TP_1,
    TX_BANCO                TX_10,
    TX_AGENCIA              TX_10,
    TX_CONTA                TX_10,
    TX_CHEQUE               TX_20,
    TX_DOCUMENTO            TX_20,
    TX_EMITENTE             TX_100,
    TX_CHEQUE_OBSERVACAO    TX_100,
    DT_COMPENSACAO          DT,
    DT_DEVOLUCAO            DT,
    ID_ALINEA_1             ID,
    ID_ALINEA_2             ID,
    ID_PAGAMENTO            ID,
    ID_CONCILIACAO          ID,
    ID_USUARIO              ID,
    DT_ATUALIZACAO          DT,
    CONSTRAINT PK_ORV_RECEBIMENTOS PRIMARY KEY (ID_RECEBIMENTO)
);
CREATE INDEX IX_RECEBIMENTOS_VENCIMENTO ON ORV_RECEBIMENTOS (DT_VENCIMENTO);
CREATE INDEX IX_RECEBIMENTOS_RECEBIMENTO ON ORV_RECEBIMENTOS (DT_RECEBIMENTO);
CREATE INDEX IX_RECEBIMENTOS_CREDITO ON ORV_RECEBIMENTOS (DT_CREDITO);
CREATE INDEX IX_RECEBIMENTOS_SITUACAO ON ORV_RECEBIMENTOS (TP_SITUACAO);
CREATE INDEX IX_RECEBIMENTOS_CONTA_DEBITO ON ORV_RECEBIMENTOS (ID_CONTA_DEBITO);
CREATE INDEX IX_RECEBIMENTOS_CONTA_CREDITO ON ORV_RECEBIMENTOS (ID_CONTA_CREDITO);
CREATE INDEX IX_RECEBIMENTOS_LANCAMENTO ON ORV_RECEBIMENTOS (ID_LANCAMENTO);
CREATE INDEX IX_RECEBIMENTOS_DOCUMENTO ON ORV_RECEBIMENTOS (CD_CREDITO);
CREATE INDEX IX_RECEBIMENTOS_PAGAMENTO ON ORV_RECEBIMENTOS (ID_PAGAMENTO);

CREATE TABLE ORV_PAGAMENTOS (
    ID_PAGAMENTO            ID NOT NULL,
    TP_PAGAMENTO            TP_1,
    TP_SITUACAO             TP_1,
    TP_LANCAMENTO           TP_3,
    ID_LANCAMENTO           ID,
    ID_CONTA_CREDITO        ID,
    ID_CONTA_DESPESA        ID,
    ID_CONTA_DEBITO         ID,
    ID_CENTROCUSTO          ID,
    ID_TIPODOCUMENTO        ID,
    ID_TIPOPAGAMENTO        ID,
    ID_PRAZOPAGAMENTO       ID,
    ID_FORMA_CREDITO        ID,
    ID_FORMA_DEBITO         ID,
    CD_CREDITO              CD_20,
    CD_DEBITO               CD_20,
    TX_REFERENCIA           TX_20,
    TX_DESCRICAO            TX_100,
    NR_PARCELA              INTEGER,
    NR_PARCELAS             INTEGER,
    DT_EMISSAO              DT,
    DT_LANCAMENTO           DT,
    DT_VENCIMENTO           DT,
    DT_PAGAMENTO            DT,
    DT_DEBITO               DT,
    DT_PREVISAO             DT,
    TP_PREVISAO             TP_1,
    VL_DOCUMENTO            VL,
    VL_PAGAMENTO            VL,
    VL_MULTA                VL,
    VL_JUROS                VL,
    VL_DESCONTO             VL,
    VL_CHEQUES              VL,
    VL_COMPLEMENTO          VL,
    PR_BOLETO_JUROS         PR,
    PR_BOLETO_MULTA         PR,
    PR_BOLETO_DESCONTO_DIA  PR,
    PR_BOLETO_DESCONTO_FIXO PR,
    VL_BOLETO_JUROS         VL,
    VL_BOLETO_MULTA         VL,
    VL_BOLETO_DESCONTO_DIA  VL,
    VL_BOLETO_DESCONTO_FIXO VL,
    VL_BOLETO_TAXA          VL,
    ID_CHEQUE               ID,
    ID_RECEBIMENTO          ID,
    TX_LOCAL_PAGAMENTO      TX_60,
    TP_LIBERADO             TP_1,
    TP_APROVADO             TP_1,
    TP_APROVACAO            TP_1,
    TP_PRIORIDADE           TP_1,
    NR_PROTESTO             NR,
    TP_COBRANCA             TP_1,
    TP_CONFERIDO            TP_1,
    TP_CONTABILIZAR         TP_1,
    TP_CUSTO                TP_1,
    TP_NOTAFISCAL           TP_1,
    TP_EXPORTADO_ACEITE     TP_1,
    DT_EXPORTACAO_ACEITE    DT,
    TP_EXPORTADO_BAIXA      TP_1,
    DT_EXPORTACAO_BAIXA     DT,
    TL_OBSERVACAO           TL,
    ID_USUARIO              ID,
    DT_ATUALIZACAO          DT,
    CONSTRAINT PK_ORV_PAGAMENTOS PRIMARY KEY (ID_PAGAMENTO)
);
CREATE INDEX IX_PAGAMENTOS_VENCIMENTO ON ORV_PAGAMENTOS (DT_VENCIMENTO);
CREATE INDEX IX_PAGAMENTOS_PAGAMENTO ON ORV_PAGAMENTOS (DT_PAGAMENTO);
CREATE INDEX IX_PAGAMENTOS_DEBITO ON ORV_PAGAMENTOS (DT_DEBITO);
CREATE INDEX IX_PAGAMENTOS_SITUACAO ON ORV_PAGAMENTOS (TP_SITUACAO);
CREATE INDEX IX_PAGAMENTOS_CONTA_CREDITO ON ORV_PAGAMENTOS (ID_CONTA_CREDITO);
CREATE INDEX IX_PAGAMENTOS_CONTA_DEBITO ON ORV_PAGAMENTOS (ID_CONTA_DEBITO);
CREATE INDEX IX_PAGAMENTOS_LANCAMENTO ON ORV_PAGAMENTOS (ID_LANCAMENTO);
CREATE INDEX IX_PAGAMENTOS_CHEQUE ON ORV_PAGAMENTOS (ID_CHEQUE);
CREATE INDEX IX_PAGAMENTOS_RECEBIMENTO ON ORV_PAGAMENTOS (ID_RECEBIMENTO);

CREATE TABLE ORV_PAGAMENTOS_CUSTOS (
    ID_CUSTO            ID NOT NULL,
    ID_PAGAMENTO        ID,
    ID_CONTA_DESPESA    ID,
    ID_CENTROCUSTO      ID,
    VL_PAGAMENTO        VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_PAGAMENTOS_CUSTOS PRIMARY KEY (ID_CUSTO)
);
CREATE INDEX IX_PAGAMENTOS_CUSTOS_PAGAMENTO ON ORV_PAGAMENTOS_CUSTOS (ID_PAGAMENTO);

CREATE TABLE ORV_RECEBIMENTOS_CUSTOS (
    ID_CUSTO            ID NOT NULL,
    ID_RECEBIMENTO      ID,
    ID_CONTA_RECEITA    ID,
    ID_CENTROCUSTO      ID,
    VL_RECEBIMENTO      VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_RECEBIMENTOS_CUSTOS PRIMARY KEY (ID_CUSTO)
);
CREATE INDEX IX_RECEBIMENTOS_CUSTOS_RECEB ON ORV_RECEBIMENTOS_CUSTOS (ID_RECEBIMENTO);

-- Contracts --------------------------------------------------------------------

CREATE TABLE ORV_CONTRATOS_CLIENTES (
    ID_CONTRATO         ID NOT NULL,
    CD_CONTRATO         CD_10,
    ID_CLIENTE          ID,
    TX_DESCRICAO        TX_100,
    TP_SITUACAO         TP_1,
    DT_INICIO           DT,
    DT_TERMINO          DT,
    DT_VENCIMENTO       DT,
    VL_TOTAL            VL,
    NR_PARCELAS         NR,
    VL_PARCELA          VL,
    ID_TIPORECEBIMENTO  ID,
    ID_CONTA_RECEITA    ID,
    ID_CONTA_CREDITO    ID,
    ID_FORMARECEBIMENTO ID,
    ID_TIPODOCUMENTO    ID,
    ID_CENTROCUSTO      ID,
    TL_CONTRATO         TL,
    TP_NOTAFISCAL       TP_1,
    TP_COBRANCA         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CONTRATOS_CLIENTES PRIMARY KEY (ID_CONTRATO)
);
CREATE INDEX IX_CONTRATOS_CLIENTES_CLIENTE ON ORV_CONTRATOS_CLIENTES (ID_CLIENTE);

CREATE TABLE ORV_CONTRATOS_FORNECEDORES (
    ID_CONTRATO         ID NOT NULL,
    ID_FORNECEDOR       ID,
    TX_DESCRICAO        TX_100,
    DT_INICIO           DT,
    DT_TERMINO          DT,
    VL_TOTAL            VL,
    NR_PARCELAS         NR,
    VL_PARCELA          VL,
    TL_CONTRATO         TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CONTRATOS_FORNECEDORES PRIMARY KEY (ID_CONTRATO)
);
CREATE INDEX IX_CONTRATOS_FORNECEDORES_FORN ON ORV_CONTRATOS_FORNECEDORES (ID_FORNECEDOR);

-- Cash and bank days, cheques, transfers -----------------------------------------

CREATE TABLE ORV_CAIXA (
    ID_MOVIMENTO        ID NOT NULL,
    ID_CONTACAIXA       ID,
    TP_SITUACAO         TP_1,
    DT_MOVIMENTO        DT,
    VL_SALDO_ANTERIOR   VL,
    VL_PAGAMENTOS       VL,
    VL_RECEBIMENTOS     VL,
    VL_TRANSFERENCIAS   VL,
    VL_SALDO_ATUAL      VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CAIXA PRIMARY KEY (ID_MOVIMENTO)
);
CREATE INDEX IX_CAIXA_CONTA_DATA ON ORV_CAIXA (ID_CONTACAIXA, DT_MOVIMENTO);

CREATE TABLE ORV_BANCARIO (
    ID_MOVIMENTO            ID NOT NULL,
    ID_CONTABANCARIA        ID,
    TP_SITUACAO             TP_1,
    DT_MOVIMENTO            DT,
    VL_SALDO_ANTERIOR       VL,
    VL_DISPONIVEL_ANTERIOR  VL,
    VL_PAGAMENTOS           VL,
    VL_RECEBIMENTOS         VL,
    VL_TRANSFERENCIAS       VL,
    VL_EMITIDOS             VL,
    VL_COMPENSADOS          VL,
    VL_SALDO_ATUAL          VL,
    VL_DISPONIVEL_ATUAL     VL,
    DT_CONCILIACAO          DT,
    ID_USUARIO              ID,
    DT_ATUALIZACAO          DT,
    CONSTRAINT PK_ORV_BANCARIO PRIMARY KEY (ID_MOVIMENTO)
);
CREATE INDEX IX_BANCARIO_CONTA_DATA ON ORV_BANCARIO (ID_CONTABANCARIA, DT_MOVIMENTO);

CREATE TABLE ORV_CHEQUES (
    ID_CHEQUE           ID NOT NULL,
    ID_CONTABANCARIA    ID,
    CD_CHEQUE           CD_10,
    DT_EMISSAO          DT,
    DT_VENCIMENTO       DT,
    DT_COMPENSACAO      DT,
    VL_CHEQUE           VL,
    TX_NOMINAL          TX_60,
    TX_DESCRICAO        TX_60,
    ID_TIPOPAGAMENTO    ID,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_CHEQUES PRIMARY KEY (ID_CHEQUE)
);
CREATE INDEX IX_CHEQUES_CONTA ON ORV_CHEQUES (ID_CONTABANCARIA, CD_CHEQUE);
CREATE INDEX IX_CHEQUES_EMISSAO ON ORV_CHEQUES (DT_EMISSAO);
CREATE INDEX IX_CHEQUES_COMPENSACAO ON ORV_CHEQUES (DT_COMPENSACAO);

CREATE TABLE ORV_TRANSFERENCIAS (
    ID_TRANSFERENCIA    ID NOT NULL,
    ID_CHEQUE           ID,
    DT_TRANSFERENCIA    DT,
    TX_DESCRICAO        TX_60,
    VL_TRANSFERENCIA    VL,
    ID_CONTA_DEBITO     ID,
    ID_CONTA_CREDITO    ID,
    TX_DOCUMENTO        TX_40,
    ID_FORMAPAGAMENTO   ID,
    ID_TIPOPAGAMENTO    ID,
    TP_EXPORTADO        TP_1,
    DT_EXPORTACAO       DT,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_TRANSFERENCIAS PRIMARY KEY (ID_TRANSFERENCIA)
);
CREATE INDEX IX_TRANSFERENCIAS_DATA ON ORV_TRANSFERENCIAS (DT_TRANSFERENCIA);
CREATE INDEX IX_TRANSFERENCIAS_CHEQUE ON ORV_TRANSFERENCIAS (ID_CHEQUE);

CREATE TABLE ORV_ALINEAS (
    ID_ALINEA           ID NOT NULL,
    CD_ALINEA           CD_10,
    TX_DESCRICAO        TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_ALINEAS PRIMARY KEY (ID_ALINEA)
);

-- Billing and remittance ---------------------------------------------------------

-- One row per remittance file; DT_CRIACAO is set once, so there is no
-- DT_ATUALIZACAO.
CREATE TABLE ORV_REMESSAS (
    ID_REMESSA          ID NOT NULL,
    ID_CONTABANCARIA    ID,
    TX_ARQUIVO          TX_255,
    VL_TOTAL            NUMERIC(18,2),
    ID_USUARIO          ID,
    DT_CRIACAO          DT,
    CONSTRAINT PK_ORV_REMESSAS PRIMARY KEY (ID_REMESSA)
);
CREATE INDEX IX_REMESSAS_CONTA ON ORV_REMESSAS (ID_CONTABANCARIA);

-- Portfolio table: no stamps.
CREATE TABLE ORV_CARTEIRAS (
    ID_CARTEIRA         ID NOT NULL,
    CD_COBRANCA         CD_10,
    CD_BANCO            CD_10,
    CD_CARTEIRA         CD_10,
    TX_DESCRICAO        TX_60,
    TP_240              TP_1,
    TP_400              TP_1,
    TP_CONVENIO         TP_1,
    TP_VARIACAO         TP_1,
    CONSTRAINT PK_ORV_CARTEIRAS PRIMARY KEY (ID_CARTEIRA)
);

-- Code tables ----------------------------------------------------------------------

CREATE TABLE ORV_FORMASPAGAMENTO (
    ID_FORMAPAGAMENTO   ID NOT NULL,
    TX_DESCRICAO        TX_40,
    PR_ADMINISTRACAO    PR,
    TP_PADRAO           TP_1,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_FORMASPAGAMENTO PRIMARY KEY (ID_FORMAPAGAMENTO)
);

CREATE TABLE ORV_FORMASRECEBIMENTO (
    ID_FORMARECEBIMENTO ID NOT NULL,
    TX_DESCRICAO        TX_40,
    CD_FORMARECEBIMENTO CD_10,
    ID_PRAZORECEBIMENTO ID,
    ID_CONTA_RECEITA    ID,
    ID_CONTA_DESPESA    ID,
    ID_CONTA_CREDITO    ID,
    ID_CONTA_CORRENTE   ID,
    PR_ADMINISTRACAO    PR,
    PR_DESCONTO         PR,
    VL_MINIMO           VL,
    VL_MAXIMO           VL,
    TP_PADRAO           TP_1,
    TP_IMPRESSAO        TP_1,
    TP_CLIENTE          TP_1,
    TP_CAMBIO           TP_1,
    TP_LIMITE           TP_1,
    TP_MULTA            TP_1,
    TP_JUROS            TP_1,
    TP_CARTAO           TP_1,
    TP_FORMA            TP_2,
    TP_BANDEIRA         TP_2,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_FORMASRECEBIMENTO PRIMARY KEY (ID_FORMARECEBIMENTO)
);

CREATE TABLE ORV_FORMASRECEBIMENTO_PRAZOS (
    ID_ITEM             ID NOT NULL,
    ID_FORMARECEBIMENTO ID,
    ID_PRAZORECEBIMENTO ID,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_FORMASRECEBIMENTO_PRAZOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_FORMASRECEB_PRAZOS_FORMA ON ORV_FORMASRECEBIMENTO_PRAZOS (ID_FORMARECEBIMENTO);

CREATE TABLE ORV_FORMASRECEBIMENTO_TAXAS (
    ID_ITEM             ID NOT NULL,
    ID_FORMARECEBIMENTO ID,
    ID_CENTROCUSTO      ID,
    PR_TAXA_CREDITO     PR,
    PR_TAXA_PARCELADO   PR,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_FORMASRECEBIMENTO_TAXAS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_FORMASRECEB_TAXAS_FORMA ON ORV_FORMASRECEBIMENTO_TAXAS (ID_FORMARECEBIMENTO);

CREATE TABLE ORV_PRAZOSPAGAMENTO (
    ID_PRAZOPAGAMENTO   ID NOT NULL,
    TX_DESCRICAO        TX_40,
    TP_PRAZO            TP_1,
    NR_DIA              INTEGER,
    NR_PARCELAS         INTEGER,
    NR_PRAZO_1          INTEGER,
    NR_PRAZO_2          INTEGER,
    NR_PRAZO_3          INTEGER,
    NR_PRAZO_4          INTEGER,
    NR_PRAZO_5          INTEGER,
    NR_PRAZO_6          INTEGER,
    NR_PRAZO_7          INTEGER,
    NR_PRAZO_8          INTEGER,
    NR_PRAZO_9          INTEGER,
    NR_PRAZO_10         INTEGER,
    NR_PRAZO_11         INTEGER,
    NR_PRAZO_12         INTEGER,
    TP_PADRAO           TP_1,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_PRAZOSPAGAMENTO PRIMARY KEY (ID_PRAZOPAGAMENTO)
);

CREATE TABLE ORV_PRAZOSRECEBIMENTO (
    ID_PRAZORECEBIMENTO ID NOT NULL,
    TX_DESCRICAO        TX_40,
    TP_PRAZO            TP_1,
    NR_DIA              INTEGER,
    NR_PARCELAS         INTEGER,
    NR_PRAZO_1          INTEGER,
    NR_PRAZO_2          INTEGER,
    NR_PRAZO_3          INTEGER,
    NR_PRAZO_4          INTEGER,
    NR_PRAZO_5          INTEGER,
    NR_PRAZO_6          INTEGER,
    NR_PRAZO_7          INTEGER,
    NR_PRAZO_8          INTEGER,
    NR_PRAZO_9          INTEGER,
    NR_PRAZO_10         INTEGER,
    NR_PRAZO_11         INTEGER,
    NR_PRAZO_12         INTEGER,
    TP_VENCIMENTO       TP_1,
    TP_PADRAO           TP_1,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_PRAZOSRECEBIMENTO PRIMARY KEY (ID_PRAZORECEBIMENTO)
);

CREATE TABLE ORV_TIPOSDOCUMENTOS (
    ID_TIPODOCUMENTO    ID NOT NULL,
    TX_DESCRICAO        TX_40,
    CD_DOCUMENTO        CD_10,
    TP_AUTOMATICO       TP_1,
    TP_PADRAO           TP_1,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_TIPOSDOCUMENTOS PRIMARY KEY (ID_TIPODOCUMENTO)
);

CREATE TABLE ORV_TIPOSPAGAMENTO (
    ID_TIPOPAGAMENTO    ID NOT NULL,
    TX_DESCRICAO        TX_40,
    TP_PADRAO           TP_1,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_TIPOSPAGAMENTO PRIMARY KEY (ID_TIPOPAGAMENTO)
);

CREATE TABLE ORV_TIPOSRECEBIMENTO (
    ID_TIPORECEBIMENTO  ID NOT NULL,
    TX_DESCRICAO        TX_40,
    TP_PADRAO           TP_1,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_TIPOSRECEBIMENTO PRIMARY KEY (ID_TIPORECEBIMENTO)
);

-- Boleto messages: TP_MES "01" to "12" (month of the due date), "TD" every
-- title, "AN" the client's birthday month.
CREATE TABLE ORV_MENSAGENS (
    ID_MENSAGEM         ID NOT NULL,
    TX_MENSAGEM         TX_100,
    TP_MES              TP_2,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_MENSAGENS PRIMARY KEY (ID_MENSAGEM)
);

CREATE TABLE ORV_INDICES (
    ID_INDICE           ID NOT NULL,
    TX_DESCRICAO        TX_60,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_INDICES PRIMARY KEY (ID_INDICE)
);

CREATE TABLE ORV_INDICES_PERCENTUAIS (
    ID_PERCENTUAL       ID NOT NULL,
    ID_INDICE           ID,
    DT_REFERENCIA       DT,
    PR_INDICE           PR,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_INDICES_PERCENTUAIS PRIMARY KEY (ID_PERCENTUAL)
);
CREATE INDEX IX_INDICES_PERCENTUAIS_INDICE ON ORV_INDICES_PERCENTUAIS (ID_INDICE, DT_REFERENCIA);

CREATE TABLE ORV_FINANCIAMENTOS (
    ID_FINANCIAMENTO    ID NOT NULL,
    TX_DESCRICAO        TX_40,
    PR_FINANCIAMENTO    PR,
    VL_TAC              VL,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_FINANCIAMENTOS PRIMARY KEY (ID_FINANCIAMENTO)
);

-- Assets -------------------------------------------------------------------------
-- Kept for the data module's views; no window opens them.

CREATE TABLE ORV_PATRIMONIO (
    ID_PATRIMONIO       ID NOT NULL,
    TX_DESCRICAO        TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_PATRIMONIO PRIMARY KEY (ID_PATRIMONIO)
);

CREATE TABLE ORV_PATRIMONIO_HISTORICO (
    ID_HISTORICO        ID NOT NULL,
    ID_PATRIMONIO       ID,
    DT_ENTRADA          DT,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_PATRIMONIO_HISTORICO PRIMARY KEY (ID_HISTORICO)
);

CREATE TABLE ORV_PATRIMONIO_MANUTENCAO (
    ID_MANUTENCAO       ID NOT NULL,
    ID_PATRIMONIO       ID,
    DT_MANUTENCAO       DT,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_ORV_PATRIMONIO_MANUTENCAO PRIMARY KEY (ID_MANUTENCAO)
);

-- Accent-blind name searches of the client registry: prefix searches of the
-- name and trade name compared under UNICODE_CI_AI use these indexes.
CREATE INDEX IX_CLIENTES_NOME_AI ON ORV_CLIENTES COMPUTED BY (TX_NOME COLLATE UNICODE_CI_AI);
CREATE INDEX IX_CLIENTES_FANTASIA_AI ON ORV_CLIENTES COMPUTED BY (TX_FANTASIA COLLATE UNICODE_CI_AI);

-- Tables of the sibling editions whose data modules live in this program:
-- client relations (CRM_ and the staff table KSV_FUNCIONARIOS) and retail
-- (PLM_).  Keys come from SIS_CODIGOS, as everywhere.  No foreign keys.
-- Every table ends with ID_USUARIO and DT_ATUALIZACAO.  Columns that hold a
-- day and never a time of day are DATE, so that grouping by them groups by day.

-- Client relations: classification tables -----------------------------------

CREATE TABLE CRM_ORIGENS (
    ID_ORIGEM           ID NOT NULL,
    TX_DESCRICAO        TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_ORIGENS PRIMARY KEY (ID_ORIGEM)
);

CREATE TABLE CRM_SEGMENTOS (
    ID_SEGMENTO         ID NOT NULL,
    TX_DESCRICAO        TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_SEGMENTOS PRIMARY KEY (ID_SEGMENTO)
);

CREATE TABLE CRM_ACOES (
    ID_ACAO             ID NOT NULL,
    TX_DESCRICAO        TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_ACOES PRIMARY KEY (ID_ACAO)
);

CREATE TABLE CRM_ATIVIDADES (
    ID_ATIVIDADE        ID NOT NULL,
    TX_DESCRICAO        TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_ATIVIDADES PRIMARY KEY (ID_ATIVIDADE)
);

CREATE TABLE CRM_SITUACOES (
    ID_SITUACAO         ID NOT NULL,
    TX_DESCRICAO        TX_60,
    TP_PADRAO           TP_1,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_SITUACOES PRIMARY KEY (ID_SITUACAO)
);

CREATE TABLE CRM_PERFISCLIENTES (
    ID_PERFIL           ID NOT NULL,
    TX_DESCRICAO        TX_100,
    CD_PERFIL           CD_10,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_PERFISCLIENTES PRIMARY KEY (ID_PERFIL)
);

CREATE TABLE CRM_PERFISFORNECEDORES (
    ID_PERFIL           ID NOT NULL,
    TX_DESCRICAO        TX_100,
    CD_PERFIL           CD_10,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_PERFISFORNECEDORES PRIMARY KEY (ID_PERFIL)
);

CREATE TABLE CRM_PERFISPOTENCIAIS (
    ID_PERFIL           ID NOT NULL,
    TX_DESCRICAO        TX_100,
    CD_PERFIL           CD_10,
    TP_SITUACAO         TP_1,
    TP_PADRAO           TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_PERFISPOTENCIAIS PRIMARY KEY (ID_PERFIL)
);

-- Client relations: geography ------------------------------------------------

CREATE TABLE CRM_REGIOES (
    ID_REGIAO           ID NOT NULL,
    TX_NOME             TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_REGIOES PRIMARY KEY (ID_REGIAO)
);

CREATE TABLE CRM_PAISES (
    ID_PAIS             ID NOT NULL,
    TX_NOME             TX_60,
    ID_REGIAO           ID,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_PAISES PRIMARY KEY (ID_PAIS)
);

-- TX_NOME is the state's two-letter code
CREATE TABLE CRM_ESTADOS (
    ID_ESTADO           ID NOT NULL,
    TX_NOME             TX_2,
    ID_PAIS             ID,
    ID_REGIAO           ID,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_ESTADOS PRIMARY KEY (ID_ESTADO)
);

CREATE TABLE CRM_CIDADES (
    ID_CIDADE           ID NOT NULL,
    TX_NOME             TX_60,
    TX_ESTADO           TX_2,
    ID_ESTADO           ID,
    ID_REGIAO           ID,
    CD_IBGE             CD_10,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_CIDADES PRIMARY KEY (ID_CIDADE)
);

CREATE TABLE CRM_BAIRROS (
    ID_BAIRRO           ID NOT NULL,
    TX_NOME             TX_60,
    ID_CIDADE           ID,
    ID_REGIAO           ID,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_BAIRROS PRIMARY KEY (ID_BAIRRO)
);

-- Client relations: configuration and attendants -----------------------------

-- One row; ID_FUNCAO_ATENDENTE is the staff function whose members attend.
CREATE TABLE CRM_CONFIGURACAO (
    ID_CONFIGURACAO     ID NOT NULL,
    ID_FUNCAO_ATENDENTE ID,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_CONFIGURACAO PRIMARY KEY (ID_CONFIGURACAO)
);

-- The staff table of the sibling editions, as the client-relations module
-- reads and adds to it.
CREATE TABLE KSV_FUNCIONARIOS (
    ID_FUNCIONARIO      ID NOT NULL,
    ID_FUNCAO           ID,
    TX_NOME             TX_60,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_KSV_FUNCIONARIOS PRIMARY KEY (ID_FUNCIONARIO)
);

-- Client relations: contact history -------------------------------------------

CREATE TABLE CRM_CLIENTES_HISTORICO (
    ID_HISTORICO        ID NOT NULL,
    ID_CLIENTE          ID,
    DT_HISTORICO        DATE,
    HR_HISTORICO        TX_5,
    ID_ACAO             ID,
    ID_FUNCIONARIO      ID,
    TX_CONTATO          TX_20,
    TP_SITUACAO         TP_1,
    ID_SITUACAO         ID,
    TL_OBSERVACOES      TL,
    TP_SELECIONADO      TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_CLIENTES_HISTORICO PRIMARY KEY (ID_HISTORICO)
);
CREATE INDEX IX_CRM_CLIENTES_HISTORICO ON CRM_CLIENTES_HISTORICO (ID_CLIENTE);

CREATE TABLE CRM_FORNECEDORES_HISTORICO (
    ID_HISTORICO        ID NOT NULL,
    ID_FORNECEDOR       ID,
    DT_HISTORICO        DATE,
    HR_HISTORICO        TX_5,
    ID_ACAO             ID,
    ID_FUNCIONARIO      ID,
    TX_CONTATO          TX_20,
    TP_SITUACAO         TP_1,
    ID_SITUACAO         ID,
    TL_OBSERVACOES      TL,
    TP_SELECIONADO      TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_FORNECEDORES_HISTORICO PRIMARY KEY (ID_HISTORICO)
);
CREATE INDEX IX_CRM_FORNECEDORES_HISTORICO ON CRM_FORNECEDORES_HISTORICO (ID_FORNECEDOR);

-- Client relations: prospects ---------------------------------------------------

CREATE TABLE CRM_POTENCIAIS (
    ID_POTENCIAL        ID NOT NULL,
    CD_POTENCIAL        CD_10,
    TX_NOME             TX_60,
    TX_FANTASIA         TX_60,
    TP_SITUACAO         TP_1,
    TP_POTENCIAL        TP_1,
    TX_ENDERECO         TX_60,
    TX_BAIRRO           TX_60,
    TX_CIDADE           TX_60,
    TX_ESTADO           TX_2,
    TX_PAIS             TX_40,
    TX_CEP              TX_9,
    TX_CONTATO          TX_60,
    TX_TELEFONE         TX_60,
    TX_FAX              TX_40,
    TX_CELULAR          TX_40,
    TX_EMAIL            TX_40,
    TX_WEBSITE          TX_40,
    TX_MSN              TX_60,
    TX_SKYPE            TX_60,
    TX_CNPJ             TX_18,
    TX_IE               TX_15,
    TX_IM               TX_20,
    TX_CI               TX_60,
    TX_CPF              TX_14,
    ID_PERFIL           ID,
    ID_PORTE            ID,
    ID_ATENDENTE        ID,
    ID_ATIVIDADE        ID,
    ID_SEGMENTO         ID,
    ID_ORIGEM           ID,
    TX_ATIVIDADES       TX_255,
    TX_FORNECEDOR       TX_60,
    TL_OBSERVACOES      TL,
    DT_CADASTRO         DT,
    TP_SELECIONADO      TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_POTENCIAIS PRIMARY KEY (ID_POTENCIAL)
);

CREATE TABLE CRM_POTENCIAIS_CONTATOS (
    ID_CONTATO          ID NOT NULL,
    ID_POTENCIAL        ID,
    TX_NOME             TX_60,
    TX_SETOR            TX_40,
    TX_COMERCIAL        TX_40,
    TX_CELULAR          TX_40,
    TX_EMAIL            TX_40,
    DT_NASCIMENTO       DATE,
    TP_IMPRESSAO        TP_1,
    TP_PRINCIPAL        TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_POTENCIAIS_CONTATOS PRIMARY KEY (ID_CONTATO)
);
CREATE INDEX IX_CRM_POTENCIAIS_CONTATOS ON CRM_POTENCIAIS_CONTATOS (ID_POTENCIAL);

CREATE TABLE CRM_POTENCIAIS_HISTORICO (
    ID_HISTORICO        ID NOT NULL,
    ID_POTENCIAL        ID,
    DT_HISTORICO        DATE,
    HR_HISTORICO        TX_5,
    ID_ACAO             ID,
    ID_FUNCIONARIO      ID,
    TX_CONTATO          TX_20,
    TP_SITUACAO         TP_1,
    ID_SITUACAO         ID,
    TL_OBSERVACOES      TL,
    TP_SELECIONADO      TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_CRM_POTENCIAIS_HISTORICO PRIMARY KEY (ID_HISTORICO)
);
CREATE INDEX IX_CRM_POTENCIAIS_HISTORICO ON CRM_POTENCIAIS_HISTORICO (ID_POTENCIAL);

-- Retail: sellers, points of sale, routes, referrers ------------------------------

CREATE TABLE PLM_VENDEDORES (
    ID_VENDEDOR         ID NOT NULL,
    CD_VENDEDOR         CD_10,
    TX_NOME             TX_60,
    TP_VENDEDOR         TP_1,
    ID_FUNCIONARIO      ID,
    PR_COMISSAO         PR,
    TP_COMISSAO         TP_1,
    PR_DESCONTO         PR,
    TP_SITUACAO         TP_1,
    TX_AUTORIZACAO      TX_10,
    PR_AUTORIZACAO      PR,
    TP_ZUNARO           TP_1,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_VENDEDORES PRIMARY KEY (ID_VENDEDOR)
);

CREATE TABLE PLM_VENDEDORES_ZUNARO (
    ID_ITEM             ID NOT NULL,
    ID_VENDEDOR         ID,
    ID_PONTOVENDA       ID,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_VENDEDORES_ZUNARO PRIMARY KEY (ID_ITEM)
);

CREATE TABLE PLM_VENDEDORES_FABRICANTES (
    ID_ITEM             ID NOT NULL,
    ID_VENDEDOR         ID,
    ID_FABRICANTE       ID,
    PR_COMISSAO         PR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_VENDEDORES_FABRICANTES PRIMARY KEY (ID_ITEM)
);

-- Only the columns this program reads; the point-of-sale edition's own
-- settings are not kept here.
CREATE TABLE PLM_PONTOSVENDA (
    ID_PONTOVENDA       ID NOT NULL,
    TX_NOME             TX_60,
    TP_SITUACAO         TP_1,
    ID_CENTROCUSTO      ID,
    ID_CONTA_CREDITO    ID,
    ID_CONTA_RECEITA    ID,
    ID_ESTOQUE          ID,
    ID_COMISSAO         ID,
    ID_CLIENTE          ID,
    TP_VENDA_INICIO     TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PONTOSVENDA PRIMARY KEY (ID_PONTOVENDA)
);

CREATE TABLE PLM_ROTAS (
    ID_ROTA             ID NOT NULL,
    TX_DESCRICAO        TX_60,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ROTAS PRIMARY KEY (ID_ROTA)
);

CREATE TABLE PLM_INDICACOES (
    ID_INDICACAO        ID NOT NULL,
    TX_NOME             TX_60,
    PR_COMISSAO         PR,
    TX_ENDERECO         TX_60,
    TX_BAIRRO           TX_60,
    TX_CIDADE           TX_60,
    TX_ESTADO           TX_2,
    TX_CEP              TX_9,
    TX_TELEFONE         TX_20,
    TX_CELULAR          TX_20,
    ID_CENTROCUSTO      ID,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_INDICACOES PRIMARY KEY (ID_INDICACAO)
);

-- Retail: fiscal codes, series, product types, configuration ---------------------

CREATE TABLE PLM_CFOP (
    ID_CFOP             ID NOT NULL,
    CD_CFOP             CD_20,
    TX_TITULO           TX_100,
    TL_DESCRICAO        TL,
    TP_ICMS             TP_1,
    TP_IPI              TP_1,
    TP_NF               TP_1,
    TP_COMISSAO         TP_1,
    TP_VENDA            TP_1,
    TP_IMPORTACAO       TP_1,
    TP_EXPORTACAO       TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_CFOP PRIMARY KEY (ID_CFOP)
);

CREATE TABLE PLM_SERIES (
    ID_SERIE            ID NOT NULL,
    CD_SERIE            CD_10,
    TX_DESCRICAO        TX_60,
    TX_ESTADO           TX_2,
    TP_NFE              TP_1,
    TP_SITUACAO         TP_1,
    TX_CNPJ             TX_18,
    TX_IE               TX_20,
    TX_NOME             TX_100,
    TX_FANTASIA         TX_40,
    TX_ENDERECO         TX_100,
    NR_NUMERO           INTEGER,
    TX_COMPLEMENTO      TX_20,
    TX_BAIRRO           TX_60,
    TX_CIDADE           TX_60,
    CD_CIDADE           CD_10,
    TX_CEP              TX_9,
    TX_TELEFONE         TX_20,
    TX_NFE_CERTIFICADO  TX_60,
    TP_NFE_AMBIENTE     TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_SERIES PRIMARY KEY (ID_SERIE)
);

CREATE TABLE PLM_TIPOS (
    ID_TIPO             ID NOT NULL,
    TX_DESCRICAO        TX_60,
    TP_VENDA            TP_1,
    TP_COMPRA           TP_1,
    TP_SERVICO          TP_1,
    TP_FABRICACAO       TP_1,
    TP_COMPONENTE       TP_1,
    TP_IMOBILIZADO      TP_1,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_TIPOS PRIMARY KEY (ID_TIPO)
);

-- One row.  TX_TABELA_A to _F name the price tables, TP_TABELA is the
-- default one, TP_APLICACAO the kind of retail application ('C' by default).
CREATE TABLE PLM_CONFIGURACAO (
    ID_CONFIGURACAO     ID NOT NULL,
    TX_TABELA_A         TX_40,
    TX_TABELA_B         TX_40,
    TX_TABELA_C         TX_40,
    TX_TABELA_D         TX_40,
    TX_TABELA_E         TX_40,
    TX_TABELA_F         TX_40,
    TP_TABELA           TP_1,
    TP_APLICACAO        TP_1,
    ID_ESTOQUE_VENDA    ID,
    ID_ESTOQUE_COMPRA   ID,
    ID_ESTOQUE_PEDIDO   ID,
    ID_COMISSAO         ID,
    ID_CONTA_CREDITO    ID,
    ID_CONTA_RECEITA    ID,
    TP_VENDAS_SIMPLES   TP_1,
    TX_NFE_MENSAGEM_1   TX_255,
    TX_NFE_MENSAGEM_2   TX_255,
    TP_NFE_TRIBUTOS     TP_1,
    NR_NFE_TRIBUTOS     PR,
    TP_NFE_ISENTO       TP_1,
    TP_NFE_CRT          TP_1,
    PR_ICMS_CREDITO     PR,
    CD_IPI              CD_10,
    CD_PIS              CD_10,
    CD_COFINS           CD_10,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_CONFIGURACAO PRIMARY KEY (ID_CONFIGURACAO)
);

-- Retail: products (the columns the start-up filing and the catalogue rules
-- name) and their suppliers ---------------------------------------------------------

CREATE TABLE PLM_PRODUTOS (
    ID_PRODUTO              ID NOT NULL,
    CD_PRODUTO              CD_20,
    CD_PRODUTO_FABRICANTE   CD_20,
    CD_EAN                  CD_20,
    TX_DESCRICAO            TX_100,
    ID_CLASSE               ID,
    ID_GRUPO                ID,
    ID_FABRICANTE           ID,
    ID_TIPO                 ID,
    TP_PRODUTO              TP_1,
    VL_VENDA_A              VL,
    VL_VENDA_B              VL,
    VL_VENDA_C              VL,
    VL_VENDA_D              VL,
    VL_VENDA_E              VL,
    VL_VENDA_F              VL,
    PR_MARGEM_A             PR,
    PR_MARGEM_B             PR,
    PR_MARGEM_C             PR,
    PR_MARGEM_D             PR,
    PR_MARGEM_E             PR,
    PR_MARGEM_F             PR,
    CD_SITUACAO_TRIBUTARIA  CD_10,
    CD_CST                  CD_10,
    PR_ICMS_VENDA           PR,
    TP_ICMS_VENDA           TP_1,
    PR_IPI_VENDA            PR,
    TP_VENDAS               TP_1,
    TP_COMPRAS              TP_1,
    TP_ESTOQUE              TP_1,
    TP_CALCULO              TP_2,
    TP_SITUACAO             TP_1,
    ID_USUARIO              ID,
    DT_ATUALIZACAO          DT,
    CONSTRAINT PK_PLM_PRODUTOS PRIMARY KEY (ID_PRODUTO)
);

-- A supplier of a product, one row per pair.
CREATE TABLE PLM_PRODUTOS_FORNECEDORES (
    ID_PRODUTO              ID NOT NULL,
    ID_FORNECEDOR           ID NOT NULL,
    CD_PRODUTO_FORNECEDOR   CD_20,
    DT_COMPRA               DATE,
    VL_COMPRA               VL,
    ID_USUARIO              ID,
    DT_ATUALIZACAO          DT,
    CONSTRAINT PK_PLM_PRODUTOS_FORNECEDORES PRIMARY KEY (ID_PRODUTO, ID_FORNECEDOR)
);
CREATE INDEX IX_PLM_PRODUTOS_FORNECEDORES ON PLM_PRODUTOS_FORNECEDORES (ID_FORNECEDOR);

-- Retail: sales (the columns the sale rules and the client credit summary
-- read) and a client's sales movement imported from the point-of-sale edition --

CREATE TABLE PLM_VENDAS (
    ID_VENDA            ID NOT NULL,
    CD_VENDA            CD_20,
    ID_SERIE            ID,
    ID_CLIENTE          ID,
    ID_VENDEDOR         ID,
    ID_ESTOQUE          ID,
    ID_COMISSAO         ID,
    ID_FABRICANTE       ID,
    ID_CONTA_CREDITO    ID,
    ID_CONTA_RECEITA    ID,
    ID_CENTROCUSTO      ID,
    ID_FORMARECEBIMENTO ID,
    ID_TIPODOCUMENTO    ID,
    DT_VENDA            DATE,
    DT_CAIXA            DATE,
    TP_SITUACAO         TP_1,
    TP_MOVIMENTO        TP_1,
    TP_TABELA           TP_1,
    TP_VENDA            TP_1,
    PR_DESCONTO         PR,
    PR_ICMS_CREDITO     PR,
    VL_ICMS_CREDITO     VL,
    VL_TOTAL            VL,
    TX_PEDIDOS          TX_255,
    TL_MENSAGEM         TL,
    CD_NFCE             CD_20,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_VENDAS PRIMARY KEY (ID_VENDA)
);
CREATE INDEX IX_PLM_VENDAS_CLIENTE ON PLM_VENDAS (ID_CLIENTE);

CREATE TABLE PLM_CLIENTES_MOVIMENTO (
    ID_ITEM             ID NOT NULL,
    ID_CLIENTE          ID,
    DT_VENDA            DATE,
    VL_VENDA            VL,
    NR_QUANTIDADE       NR,
    TX_VENDEDOR         TX_60,
    TX_FORMA            TX_60,
    TX_PRAZO            TX_60,
    TX_PONTOVENDA       TX_60,
    TX_RECEBIMENTOS     TX_100,
    TX_OBSERVACOES      TX_255,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_CLIENTES_MOVIMENTO PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_CLIENTES_MOVIMENTO ON PLM_CLIENTES_MOVIMENTO (ID_CLIENTE);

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

-- Work orders: configuration, orders, quotes, invoices, contracts and the
-- code tables of the work-orders edition (VSN_).  Keys come from SIS_CODIGOS;
-- the invoices take their keys from the orders' counter.  No foreign keys.

CREATE TABLE VSN_CONFIGURACAO (
    ID_CONFIGURACAO     ID NOT NULL,
    PR_ISS              PR,
    PR_INSS             PR,
    PR_IRPJ             PR,
    PR_FEDERAIS         PR,
    ID_FUNCAO_OPERADOR  ID,
    ID_FUNCAO_ATENDENTE ID,
    ID_CONTA_VENDA      ID,
    ID_CONTA_SERVICOS   ID,
    TP_APLICACAO        TP_1,
    TP_FATURAMENTO      TP_1,
    TP_ESTOQUE          TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_CONFIGURACAO PRIMARY KEY (ID_CONFIGURACAO)
);

CREATE TABLE VSN_ORDENS (
    ID_ORDEMSERVICO     ID NOT NULL,
    CD_ORDEMSERVICO     CD_10,
    ID_ORCAMENTO        ID,
    ID_CLIENTE          ID,
    ID_EQUIPAMENTO      ID,
    ID_VEICULO          ID,
    ID_TIPOORDEM        ID,
    ID_CENTROCUSTO      ID,
    ID_ESTOQUE          ID,
    ID_VENDEDOR         ID,
    ID_ATENDENTE        ID,
    ID_PRAZORECEBIMENTO ID,
    ID_FORMARECEBIMENTO ID,
    ID_CFOP             ID,
    TP_SITUACAO         TP_1,
    TP_SITUACAO_PRODUTOS TP_1,
    TP_SITUACAO_SERVICOS TP_1,
    TP_ATENDIMENTO      TP_1,
    TP_GARANTIA         TP_1,
    TP_TABELA           TP_1,
    DT_ENTRADA          DATE,
    DT_EMISSAO          DATE,
    DT_TERMINO          DATE,
    DT_RETIRADA         DATE,
    DT_GARANTIA         DATE,
    DT_ENTREGA          DATE,
    DT_AGENDAMENTO      DATE,
    DT_VISITA           DATE,
    HR_AGENDAMENTO      TX_5,
    HR_CHEGADA          TX_5,
    HR_SAIDA            TX_5,
    VL_SERVICOS         VL,
    VL_SERVICOS_DESCONTO VL,
    VL_PRODUTOS         VL,
    VL_PRODUTOS_DESCONTO VL,
    VL_TOTAL            VL,
    TL_SERVICOS         TL,
    TL_DESCRICAO        TL,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_ORDENS PRIMARY KEY (ID_ORDEMSERVICO)
);
CREATE INDEX IX_VSN_ORDENS_CLIENTE ON VSN_ORDENS (ID_CLIENTE);

CREATE TABLE VSN_ORDENS_SERVICOS (
    ID_ITEM             ID NOT NULL,
    ID_ORDEMSERVICO     ID,
    ID_SERVICO          ID,
    ID_TECNICO          ID,
    TX_DESCRICAO        TX_100,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_ORDENS_SERVICOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_VSN_ORDENS_SERVICOS ON VSN_ORDENS_SERVICOS (ID_ORDEMSERVICO);

CREATE TABLE VSN_ORDENS_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_ORDEMSERVICO     ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_ORDENS_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_VSN_ORDENS_PRODUTOS ON VSN_ORDENS_PRODUTOS (ID_ORDEMSERVICO);

CREATE TABLE VSN_ORCAMENTOS (
    ID_ORCAMENTO        ID NOT NULL,
    CD_ORCAMENTO        CD_10,
    ID_CLIENTE          ID,
    ID_EQUIPAMENTO      ID,
    ID_VENDEDOR         ID,
    DT_ORCAMENTO        DATE,
    TP_SITUACAO         TP_1,
    VL_SERVICOS         VL,
    VL_PRODUTOS         VL,
    VL_TOTAL            VL,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_ORCAMENTOS PRIMARY KEY (ID_ORCAMENTO)
);

CREATE TABLE VSN_ORCAMENTOS_SERVICOS (
    ID_ITEM             ID NOT NULL,
    ID_ORCAMENTO        ID,
    ID_SERVICO          ID,
    TX_DESCRICAO        TX_100,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_ORCAMENTOS_SERVICOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_VSN_ORCAMENTOS_SERVICOS ON VSN_ORCAMENTOS_SERVICOS (ID_ORCAMENTO);

CREATE TABLE VSN_ORCAMENTOS_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_ORCAMENTO        ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_ORCAMENTOS_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_VSN_ORCAMENTOS_PRODUTOS ON VSN_ORCAMENTOS_PRODUTOS (ID_ORCAMENTO);

CREATE TABLE VSN_NOTAS (
    ID_NOTA             ID NOT NULL,
    CD_NOTA             CD_10,
    ID_ORDEMSERVICO     ID,
    ID_SERIE            ID,
    ID_CLIENTE          ID,
    ID_NATUREZA         ID,
    ID_CENTROCUSTO      ID,
    ID_CONTA_RECEITA    ID,
    ID_CONTA_CREDITO    ID,
    ID_TIPODOCUMENTO    ID,
    ID_FORMARECEBIMENTO ID,
    ID_PRAZORECEBIMENTO ID,
    ID_VENDEDOR         ID,
    ID_COMISSAO         ID,
    DT_EMISSAO          DATE,
    DT_APURACAO         DATE,
    TP_SITUACAO         TP_1,
    VL_SERVICOS         VL,
    VL_PRODUTOS         VL,
    PR_ISS              PR,
    VL_ISS              VL,
    TP_ISS_RETIDO       TP_1,
    PR_IRRF             PR,
    VL_IRRF             VL,
    PR_INSS             PR,
    VL_INSS             VL,
    VL_INSS_DEDUCAO     VL,
    PR_INSS_BASE        NUMERIC(15,3),
    PR_FEDERAIS         PR,
    VL_FEDERAIS         VL,
    VL_RETENCOES        VL,
    VL_NOTA             VL,
    TL_OBSERVACOES      TL,
    TL_MENSAGEM         TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_NOTAS PRIMARY KEY (ID_NOTA)
);

CREATE TABLE VSN_NOTAS_SERVICOS (
    ID_ITEM             ID NOT NULL,
    ID_NOTA             ID,
    ID_SERVICO          ID,
    TX_DESCRICAO        TX_100,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_NOTAS_SERVICOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_VSN_NOTAS_SERVICOS ON VSN_NOTAS_SERVICOS (ID_NOTA);

CREATE TABLE VSN_NOTAS_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_NOTA             ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_NOTAS_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_VSN_NOTAS_PRODUTOS ON VSN_NOTAS_PRODUTOS (ID_NOTA);

CREATE TABLE VSN_CONTRATOS (
    ID_CONTRATO         ID NOT NULL,
    CD_CONTRATO         CD_10,
    ID_CLIENTE          ID,
    ID_VENDEDOR         ID,
    DT_CONTRATO         DATE,
    DT_INICIO           DATE,
    DT_TERMINO          DATE,
    DT_VENCIMENTO       DATE,
    NR_MESES            INTEGER,
    VL_TOTAL            VL,
    VL_MENSAL           VL,
    ID_FORMARECEBIMENTO ID,
    ID_PRAZORECEBIMENTO ID,
    ID_CONTA_CREDITO    ID,
    ID_CONTA_RECEITA    ID,
    ID_CENTROCUSTO      ID,
    ID_TIPODOCUMENTO    ID,
    TP_SITUACAO         TP_1,
    TX_DESCRICAO        TX_100,
    TL_CONTRATO         TL,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_CONTRATOS PRIMARY KEY (ID_CONTRATO)
);

CREATE TABLE VSN_CONTRATOS_SERVICOS (
    ID_ITEM             ID NOT NULL,
    ID_CONTRATO         ID,
    ID_SERVICO          ID,
    TX_DESCRICAO        TX_100,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_CONTRATOS_SERVICOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_VSN_CONTRATOS_SERVICOS ON VSN_CONTRATOS_SERVICOS (ID_CONTRATO);

CREATE TABLE VSN_VEICULOS (
    ID_VEICULO          ID NOT NULL,
    ID_CLIENTE          ID,
    TX_PLACA            TX_10,
    TX_MODELO           TX_60,
    TP_PROPRIETARIO     TP_1,
    TP_CLIENTE          TP_1,
    TX_NOME             TX_100,
    TX_ENDERECO         TX_100,
    TX_CIDADE           TX_60,
    TX_ESTADO           TX_2,
    TX_CPF_CNPJ         TX_20,
    TX_RENAVAM          TX_20,
    TX_CHASSIS          TX_30,
    TX_ANO              TX_10,
    TX_COR              TX_20,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_VEICULOS PRIMARY KEY (ID_VEICULO)
);

CREATE TABLE VSN_SERIES (
    ID_SERIE            ID NOT NULL,
    CD_SERIE            CD_10,
    TX_DESCRICAO        TX_60,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_SERIES PRIMARY KEY (ID_SERIE)
);

CREATE TABLE VSN_TECNICOS (
    ID_TECNICO          ID NOT NULL,
    TX_NOME             TX_100,
    TP_TECNICO          TP_1,
    ID_FUNCIONARIO      ID,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_TECNICOS PRIMARY KEY (ID_TECNICO)
);

CREATE TABLE VSN_SERVICOS (
    ID_SERVICO          ID NOT NULL,
    CD_SERVICO          CD_18,
    TX_DESCRICAO        TX_60,
    VL_SERVICO          VL,
    TX_UNIDADE          TX_6,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_SERVICOS PRIMARY KEY (ID_SERVICO)
);

CREATE TABLE VSN_TIPOSORDENS (
    ID_TIPOORDEM        ID NOT NULL,
    TX_DESCRICAO        TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_TIPOSORDENS PRIMARY KEY (ID_TIPOORDEM)
);

CREATE TABLE VSN_NATUREZA (
    ID_NATUREZA         ID NOT NULL,
    TX_CODIGO           TX_10,
    TX_DESCRICAO        TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_NATUREZA PRIMARY KEY (ID_NATUREZA)
);

CREATE TABLE VSN_VENDEDORES (
    ID_VENDEDOR         ID NOT NULL,
    TX_NOME             TX_100,
    PR_COMISSAO         PR,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_VSN_VENDEDORES PRIMARY KEY (ID_VENDEDOR)
);

-- Retail: purchases from suppliers and their items (the columns the
-- supplier registry's purchased-products list reads) ----------------------------

CREATE TABLE PLM_COMPRAS (
    ID_COMPRA           ID NOT NULL,
    ID_FORNECEDOR       ID,
    DT_COMPRA           DATE,
    CD_NOTAFISCAL       CD_20,
    VL_TOTAL            VL,
    ID_ESTOQUE          ID,
    ID_CONTA_DESPESA    ID,
    ID_CENTROCUSTO      ID,
    ID_TIPODOCUMENTO    ID,
    ID_FORMAPAGAMENTO   ID,
    TP_SITUACAO         TP_1,
    DT_LANCAMENTO       DATE,
    PR_DESCONTO         PR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_COMPRAS PRIMARY KEY (ID_COMPRA)
);
CREATE INDEX IX_PLM_COMPRAS_FORNECEDOR ON PLM_COMPRAS (ID_FORNECEDOR);

CREATE TABLE PLM_COMPRAS_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_COMPRA           ID,
    ID_PRODUTO          ID,
    ID_ORDEMCOMPRA      ID,
    NR_QUANTIDADE       NR,
    TX_UNIDADE          TX_6,
    VL_UNITARIO         VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_COMPRAS_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_COMPRAS_PRODUTOS_COMPRA ON PLM_COMPRAS_PRODUTOS (ID_COMPRA);
CREATE INDEX IX_PLM_COMPRAS_PRODUTOS_PRODUTO ON PLM_COMPRAS_PRODUTOS (ID_PRODUTO);

-- Retail: stock places, the product's stock levels and formats, quotes from
-- suppliers and purchase orders.  Keys come from SIS_CODIGOS.  No foreign keys.

CREATE TABLE PLM_ESTOQUES (
    ID_ESTOQUE          ID NOT NULL,
    TX_DESCRICAO        TX_40,
    ID_CENTROCUSTO      ID,
    TP_SITUACAO         TP_1,
    TP_PADRAO           TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ESTOQUES PRIMARY KEY (ID_ESTOQUE)
);

CREATE TABLE PLM_PRODUTOS_ESTOQUES (
    ID_ITEM             ID NOT NULL,
    ID_PRODUTO          ID,
    ID_ESTOQUE          ID,
    NR_MINIMO           NR,
    NR_MAXIMO           NR,
    NR_PEDIDO           NR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PRODUTOS_ESTOQUES PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_PRODUTOS_ESTOQUES ON PLM_PRODUTOS_ESTOQUES (ID_PRODUTO);

CREATE TABLE PLM_PRODUTOS_FORMATOS (
    ID_FORMATO          ID NOT NULL,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       INTEGER,
    NR_LARGURA          NR,
    NR_COMPRIMENTO      NR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PRODUTOS_FORMATOS PRIMARY KEY (ID_FORMATO)
);
CREATE INDEX IX_PLM_PRODUTOS_FORMATOS ON PLM_PRODUTOS_FORMATOS (ID_PRODUTO);

CREATE TABLE PLM_COTACOES (
    ID_COTACAO          ID NOT NULL,
    CD_COTACAO          CD_10,
    ID_FORNECEDOR       ID,
    DT_COTACAO          DATE,
    TP_SITUACAO         TP_1,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_COTACOES PRIMARY KEY (ID_COTACAO)
);

CREATE TABLE PLM_COTACOES_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_COTACAO          ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_COTACOES_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_COTACOES_PRODUTOS ON PLM_COTACOES_PRODUTOS (ID_COTACAO);

CREATE TABLE PLM_ORDENSCOMPRA (
    ID_ORDEMCOMPRA      ID NOT NULL,
    CD_ORDEMCOMPRA      CD_10,
    ID_FORNECEDOR       ID,
    ID_ESTOQUE          ID,
    ID_CONTA_DESPESA    ID,
    ID_CENTROCUSTO      ID,
    ID_TIPODOCUMENTO    ID,
    ID_FORMAPAGAMENTO   ID,
    DT_ORDEMCOMPRA      DATE,
    TP_SITUACAO         TP_1,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ORDENSCOMPRA PRIMARY KEY (ID_ORDEMCOMPRA)
);

CREATE TABLE PLM_ORDENSCOMPRA_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_ORDEMCOMPRA      ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ORDENSCOMPRA_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_ORDENSCOMPRA_PRODUTOS ON PLM_ORDENSCOMPRA_PRODUTOS (ID_ORDEMCOMPRA);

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

-- Retail: stock movements (requisitions, entries, exits, transfers,
-- inventories) and their items.  Keys come from SIS_CODIGOS.

CREATE TABLE PLM_REQUISICOES (
    ID_REQUISICAO        ID NOT NULL,
    CD_REQUISICAO        CD_10,
    DT_REQUISICAO        DATE,
    ID_ESTOQUE          ID,
    TP_SITUACAO         TP_1,
    TP_TABELA           TP_1,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_REQUISICOES PRIMARY KEY (ID_REQUISICAO)
);

CREATE TABLE PLM_REQUISICOES_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_REQUISICAO        ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_REQUISICOES_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_REQUISICOES_PRODUTOS ON PLM_REQUISICOES_PRODUTOS (ID_REQUISICAO);

CREATE TABLE PLM_ENTRADAS (
    ID_ENTRADA           ID NOT NULL,
    CD_ENTRADA           CD_10,
    DT_ENTRADA           DATE,
    ID_ESTOQUE          ID,
    TP_SITUACAO         TP_1,
    TP_TABELA           TP_1,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ENTRADAS PRIMARY KEY (ID_ENTRADA)
);

CREATE TABLE PLM_ENTRADAS_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_ENTRADA           ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ENTRADAS_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_ENTRADAS_PRODUTOS ON PLM_ENTRADAS_PRODUTOS (ID_ENTRADA);

CREATE TABLE PLM_SAIDAS (
    ID_SAIDA             ID NOT NULL,
    CD_SAIDA             CD_10,
    DT_SAIDA             DATE,
    ID_ESTOQUE          ID,
    TP_SITUACAO         TP_1,
    TP_TABELA           TP_1,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_SAIDAS PRIMARY KEY (ID_SAIDA)
);

CREATE TABLE PLM_SAIDAS_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_SAIDA             ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_SAIDAS_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_SAIDAS_PRODUTOS ON PLM_SAIDAS_PRODUTOS (ID_SAIDA);

CREATE TABLE PLM_TRANSFERENCIAS (
    ID_TRANSFERENCIA     ID NOT NULL,
    CD_TRANSFERENCIA     CD_10,
    DT_TRANSFERENCIA     DATE,
    ID_ESTOQUE_SAIDA    ID,
    ID_ESTOQUE_ENTRADA  ID,
    TP_SITUACAO         TP_1,
    TP_TABELA           TP_1,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_TRANSFERENCIAS PRIMARY KEY (ID_TRANSFERENCIA)
);

CREATE TABLE PLM_TRANSFERENCIAS_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_TRANSFERENCIA     ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_TRANSFERENCIAS_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_TRANSFERENCIAS_PRODUTOS ON PLM_TRANSFERENCIAS_PRODUTOS (ID_TRANSFERENCIA);

CREATE TABLE PLM_INVENTARIO (
    ID_INVENTARIO        ID NOT NULL,
    CD_INVENTARIO        CD_10,
    DT_INVENTARIO        DATE,
    ID_ESTOQUE          ID,
    TP_SITUACAO         TP_1,
    TP_TABELA           TP_1,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_INVENTARIO PRIMARY KEY (ID_INVENTARIO)
);

CREATE TABLE PLM_INVENTARIO_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_INVENTARIO        ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_INVENTARIO_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_INVENTARIO_PRODUTOS ON PLM_INVENTARIO_PRODUTOS (ID_INVENTARIO);

-- Retail: catalogue code tables.  Keys come from SIS_CODIGOS.

CREATE TABLE PLM_CLASSES (
    ID_CLASSE            ID NOT NULL,
    TX_DESCRICAO        TX_60,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_CLASSES PRIMARY KEY (ID_CLASSE)
);

CREATE TABLE PLM_GRUPOS (
    ID_GRUPO             ID NOT NULL,
    ID_CLASSE           ID,
    TX_DESCRICAO        TX_60,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_GRUPOS PRIMARY KEY (ID_GRUPO)
);

CREATE TABLE PLM_FABRICANTES (
    ID_FABRICANTE        ID NOT NULL,
    TX_DESCRICAO        TX_60,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_FABRICANTES PRIMARY KEY (ID_FABRICANTE)
);

CREATE TABLE PLM_UNIDADES (
    ID_UNIDADE           ID NOT NULL,
    TX_DESCRICAO        TX_60,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_UNIDADES PRIMARY KEY (ID_UNIDADE)
);

CREATE TABLE PLM_APLICACOES (
    ID_APLICACAO         ID NOT NULL,
    TX_DESCRICAO        TX_60,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_APLICACOES PRIMARY KEY (ID_APLICACAO)
);

CREATE TABLE PLM_HISTORICO (
    ID_HISTORICO         ID NOT NULL,
    TX_DESCRICAO        TX_60,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_HISTORICO PRIMARY KEY (ID_HISTORICO)
);

-- Retail: the product's further details (suppliers are in PLM_PRODUTOS_FORNECEDORES),
-- the columns of the plain product list, and the remaining catalogue code
-- tables.  Keys come from SIS_CODIGOS.  No foreign keys.

ALTER TABLE PLM_PRODUTOS
    ADD TX_UNIDADE          TX_6,
    ADD TX_UNIDADE_COMPRA   TX_6,
    ADD NR_FATOR            NR,
    ADD VL_COMPRA           VL,
    ADD TX_NORMA_TECNICA    TX_100;

CREATE TABLE PLM_PRODUTOS_FOTOS (
    ID_FOTO             ID NOT NULL,
    ID_PRODUTO          ID,
    TX_DESCRICAO        TX_100,
    BL_FOTO             BL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PRODUTOS_FOTOS PRIMARY KEY (ID_FOTO)
);
CREATE INDEX IX_PLM_PRODUTOS_FOTOS ON PLM_PRODUTOS_FOTOS (ID_PRODUTO);

CREATE TABLE PLM_PRODUTOS_LOTES (
    ID_LOTE             ID NOT NULL,
    ID_PRODUTO          ID,
    CD_LOTE             CD_20,
    DT_FABRICACAO       DATE,
    DT_VALIDADE         DATE,
    NR_QUANTIDADE       NR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PRODUTOS_LOTES PRIMARY KEY (ID_LOTE)
);
CREATE INDEX IX_PLM_PRODUTOS_LOTES ON PLM_PRODUTOS_LOTES (ID_PRODUTO);

CREATE TABLE PLM_PRODUTOS_SERIES (
    ID_SERIE            ID NOT NULL,
    ID_PRODUTO          ID,
    ID_LOTE             ID,
    CD_SERIE            CD_20,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PRODUTOS_SERIES PRIMARY KEY (ID_SERIE)
);
CREATE INDEX IX_PLM_PRODUTOS_SERIES ON PLM_PRODUTOS_SERIES (ID_PRODUTO, ID_LOTE);

CREATE TABLE PLM_PRODUTOS_COMPONENTES (
    ID_COMPONENTE       ID NOT NULL,
    ID_PRODUTO          ID,
    NR_ITEM             INTEGER,
    ID_PRODUTO_COMPONENTE ID,
    NR_QUANTIDADE       NR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PRODUTOS_COMPONENTES PRIMARY KEY (ID_COMPONENTE)
);
CREATE INDEX IX_PLM_PRODUTOS_COMPONENTES ON PLM_PRODUTOS_COMPONENTES (ID_PRODUTO);

CREATE TABLE PLM_PRODUTOS_PRECOS (
    ID_PRECO            ID NOT NULL,
    ID_PRODUTO          ID,
    TX_DESCRICAO        TX_60,
    NR_QUANTIDADE       NR,
    VL_PRECO            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PRODUTOS_PRECOS PRIMARY KEY (ID_PRECO)
);
CREATE INDEX IX_PLM_PRODUTOS_PRECOS ON PLM_PRODUTOS_PRECOS (ID_PRODUTO);

CREATE TABLE PLM_PRODUTOS_APLICACOES (
    ID_ITEM             ID NOT NULL,
    ID_PRODUTO          ID,
    ID_APLICACAO        ID,
    TX_DESCRICAO        TX_100,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PRODUTOS_APLICACOES PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_PRODUTOS_APLICACOES ON PLM_PRODUTOS_APLICACOES (ID_PRODUTO);

CREATE TABLE PLM_PRODUTOS_EAN (
    ID_EAN              ID NOT NULL,
    ID_PRODUTO          ID,
    CD_EAN              CD_20,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PRODUTOS_EAN PRIMARY KEY (ID_EAN)
);
CREATE INDEX IX_PLM_PRODUTOS_EAN ON PLM_PRODUTOS_EAN (ID_PRODUTO);

CREATE TABLE PLM_ACABAMENTOS (
    ID_ACABAMENTO       ID NOT NULL,
    TX_DESCRICAO        TX_60,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ACABAMENTOS PRIMARY KEY (ID_ACABAMENTO)
);

CREATE TABLE PLM_TAMANHOS (
    ID_TAMANHO          ID NOT NULL,
    TX_DESCRICAO        TX_20,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_TAMANHOS PRIMARY KEY (ID_TAMANHO)
);

CREATE TABLE PLM_ALIQUOTAS (
    ID_ALIQUOTA         ID NOT NULL,
    TX_DESCRICAO        TX_60,
    PR_ALIQUOTA         PR,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ALIQUOTAS PRIMARY KEY (ID_ALIQUOTA)
);

CREATE TABLE PLM_ALIQUOTAS_CFOP (
    ID_ITEM             ID NOT NULL,
    ID_ALIQUOTA         ID,
    ID_CFOP             ID,
    TX_ESTADO           TX_2,
    PR_ICMS             PR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ALIQUOTAS_CFOP PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_ALIQUOTAS_CFOP ON PLM_ALIQUOTAS_CFOP (ID_ALIQUOTA);

CREATE TABLE PLM_ICMS (
    ID_ICMS             ID NOT NULL,
    TX_ESTADO           TX_2,
    PR_ICMS_INTERNO     PR,
    PR_ICMS_EXTERNO     PR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ICMS PRIMARY KEY (ID_ICMS)
);

CREATE TABLE PLM_COMISSOES (
    ID_COMISSAO         ID NOT NULL,
    TX_DESCRICAO        TX_60,
    PR_COMISSAO         PR,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_COMISSOES PRIMARY KEY (ID_COMISSAO)
);

CREATE TABLE PLM_MOTORISTAS (
    ID_MOTORISTA        ID NOT NULL,
    TX_NOME             TX_100,
    CD_CPF              CD_20,
    CD_CNH              CD_20,
    TX_TELEFONE         TX_20,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_MOTORISTAS PRIMARY KEY (ID_MOTORISTA)
);

CREATE TABLE PLM_TRANSPORTADORAS (
    ID_TRANSPORTADORA   ID NOT NULL,
    TX_NOME             TX_100,
    CD_CNPJ             CD_20,
    CD_INSCRICAO        CD_20,
    TX_ENDERECO         TX_100,
    TX_CIDADE           TX_60,
    TX_ESTADO           TX_2,
    TX_TELEFONE         TX_20,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_TRANSPORTADORAS PRIMARY KEY (ID_TRANSPORTADORA)
);

CREATE TABLE PLM_TRANSPORTADORAS_CONTATOS (
    ID_CONTATO          ID NOT NULL,
    ID_TRANSPORTADORA   ID,
    TX_NOME             TX_100,
    TX_TELEFONE         TX_20,
    TX_EMAIL            TX_100,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_TRANSPORTADORAS_CONTATOS PRIMARY KEY (ID_CONTATO)
);
CREATE INDEX IX_PLM_TRANSPORTADORAS_CONTATOS ON PLM_TRANSPORTADORAS_CONTATOS (ID_TRANSPORTADORA);

-- Retail: components of sales and orders, client quotes, returns, consignment
-- returns, product consultations, a client's products, and the production
-- orders of the manufacturing edition that sale items may come from.  Keys
-- come from SIS_CODIGOS.  No foreign keys.

-- the sale's fiscal operation and transport
ALTER TABLE PLM_VENDAS
    ADD ID_CFOP             ID,
    ADD ID_TRANSPORTADORA   ID,
    ADD ID_MOTORISTA        ID,
    ADD VL_PRODUTOS         VL,
    ADD VL_DESCONTO         VL,
    ADD VL_FRETE            VL,
    ADD VL_SEGURO           VL;

-- the work order or production order a sale item came from
ALTER TABLE PLM_VENDAS_PRODUTOS
    ADD ID_ORDEMSERVICO     ID,
    ADD ID_ORDEM            ID;

CREATE TABLE PLM_VENDAS_COMPONENTES (
    ID_COMPONENTE       ID NOT NULL,
    ID_ITEM             ID,
    ID_VENDA            ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_VENDAS_COMPONENTES PRIMARY KEY (ID_COMPONENTE)
);
CREATE INDEX IX_PLM_VENDAS_COMPONENTES ON PLM_VENDAS_COMPONENTES (ID_ITEM);

CREATE TABLE PLM_PEDIDOS_COMPONENTES (
    ID_COMPONENTE       ID NOT NULL,
    ID_ITEM             ID,
    ID_PEDIDO           ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_PEDIDOS_COMPONENTES PRIMARY KEY (ID_COMPONENTE)
);
CREATE INDEX IX_PLM_PEDIDOS_COMPONENTES ON PLM_PEDIDOS_COMPONENTES (ID_ITEM);

CREATE TABLE PLM_ORCAMENTOS (
    ID_ORCAMENTO        ID NOT NULL,
    CD_ORCAMENTO        CD_10,
    ID_CLIENTE          ID,
    ID_VENDEDOR         ID,
    DT_ORCAMENTO        DATE,
    DT_VALIDADE         DATE,
    TP_SITUACAO         TP_1,
    TP_TABELA           TP_1,
    PR_DESCONTO         PR,
    VL_TOTAL            VL,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ORCAMENTOS PRIMARY KEY (ID_ORCAMENTO)
);

CREATE TABLE PLM_ORCAMENTOS_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_ORCAMENTO        ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    PR_DESCONTO         PR,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ORCAMENTOS_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_ORCAMENTOS_PRODUTOS ON PLM_ORCAMENTOS_PRODUTOS (ID_ORCAMENTO);

CREATE TABLE PLM_ORCAMENTOS_COMPONENTES (
    ID_COMPONENTE       ID NOT NULL,
    ID_ITEM             ID,
    ID_ORCAMENTO        ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_ORCAMENTOS_COMPONENTES PRIMARY KEY (ID_COMPONENTE)
);
CREATE INDEX IX_PLM_ORCAMENTOS_COMPONENTES ON PLM_ORCAMENTOS_COMPONENTES (ID_ITEM);

CREATE TABLE PLM_DEVOLUCOES (
    ID_DEVOLUCAO        ID NOT NULL,
    CD_DEVOLUCAO        CD_10,
    ID_VENDA            ID,
    ID_CLIENTE          ID,
    ID_ESTOQUE          ID,
    DT_DEVOLUCAO        DATE,
    TP_SITUACAO         TP_1,
    TP_TABELA           TP_1,
    VL_TOTAL            VL,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_DEVOLUCOES PRIMARY KEY (ID_DEVOLUCAO)
);

CREATE TABLE PLM_DEVOLUCOES_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_DEVOLUCAO        ID,
    ID_PRODUTO          ID,
    CD_LOTE             CD_20,
    CD_SERIE            CD_20,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_DEVOLUCOES_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_DEVOLUCOES_PRODUTOS ON PLM_DEVOLUCOES_PRODUTOS (ID_DEVOLUCAO);

CREATE TABLE PLM_RETORNO (
    ID_RETORNO          ID NOT NULL,
    CD_RETORNO          CD_10,
    ID_VENDA            ID,
    ID_CLIENTE          ID,
    ID_ESTOQUE          ID,
    DT_RETORNO          DATE,
    TP_SITUACAO         TP_1,
    VL_TOTAL            VL,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_RETORNO PRIMARY KEY (ID_RETORNO)
);

CREATE TABLE PLM_RETORNO_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_RETORNO          ID,
    ID_PRODUTO          ID,
    CD_LOTE             CD_20,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    VL_TOTAL            VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_RETORNO_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_RETORNO_PRODUTOS ON PLM_RETORNO_PRODUTOS (ID_RETORNO);

CREATE TABLE SHP_CONSULTAS (
    ID_CONSULTA         ID NOT NULL,
    CD_CONSULTA         CD_10,
    ID_CLIENTE          ID,
    ID_VENDEDOR         ID,
    DT_CONSULTA         DATE,
    TP_SITUACAO         TP_1,
    TL_OBSERVACOES      TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_SHP_CONSULTAS PRIMARY KEY (ID_CONSULTA)
);

CREATE TABLE SHP_CONSULTAS_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_CONSULTA         ID,
    ID_PRODUTO          ID,
    NR_QUANTIDADE       NR,
    VL_UNITARIO         VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_SHP_CONSULTAS_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_SHP_CONSULTAS_PRODUTOS ON SHP_CONSULTAS_PRODUTOS (ID_CONSULTA);

CREATE TABLE PLM_CLIENTES_PRODUTOS (
    ID_ITEM             ID NOT NULL,
    ID_CLIENTE          ID,
    ID_PRODUTO          ID,
    CD_PRODUTO_CLIENTE  CD_20,
    VL_UNITARIO         VL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_PLM_CLIENTES_PRODUTOS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_PLM_CLIENTES_PRODUTOS ON PLM_CLIENTES_PRODUTOS (ID_CLIENTE);

CREATE TABLE GRD_ORDENS (
    ID_ORDEM            ID NOT NULL,
    CD_ORDEM            CD_10,
    DT_ORDEM            DATE,
    TP_SITUACAO         TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_GRD_ORDENS PRIMARY KEY (ID_ORDEM)
);

-- Subscription TV and internet edition (TBN_): configuration, contracts and
-- their adjustments, plans with dated values, jobs, attendances with their
-- comments and history, outages, work orders, notes on clients, adjustments,
-- the code tables and the telecom invoices.  Keys come from SIS_CODIGOS.
-- No foreign keys.

CREATE TABLE TBN_CONFIGURACAO (
    ID_CONFIGURACAO      ID NOT NULL,
    TP_APS               TP_1,
    NR_PRAZO_INSTALACAO  NR,
    ID_CONTA_ADESAO      ID,
    ID_CONTA_MENSALIDADE ID,
    ID_CONTA_CREDITO     ID,
    ID_VENDEDOR          ID,
    TX_MONITOR_SERVIDOR  TX_40,
    TX_MONITOR_BANCO     TX_40,
    TX_MONITOR_USUARIO   TX_40,
    TX_MONITOR_SENHA     TX_40,
    TX_MONITOR_APS       TX_40,
    TX_CIDADE            TX_60,
    TX_ESTADO            TX_2,
    TX_CEP               TX_9,
    TP_ARREDONDAMENTO    TP_1,
    TX_MENSAGEM_DEBITO   TX_60,
    TX_MENSAGEM_CORTE    TX_60,
    TX_MENSAGEM_REAJUSTE TX_60,
    TX_MENSAGEM_BOLETO_1 TX_40,
    TX_MENSAGEM_BOLETO_2 TX_40,
    TX_MENSAGEM_BOLETO_3 TX_40,
    TX_MENSAGEM_BOLETO_4 TX_40,
    TX_NFE_CERTIFICADO   TX_100,
    TX_NFE_ESTADO        TX_2,
    TP_NFE_AMBIENTE      TP_1,
    CD_NFE_NUMERO        CD_10,
    CD_NFE_CFOP          CD_10,
    TX_NFE_CFOP          TX_100,
    CD_NFE_CST           CD_10,
    TX_NFE_DESCRICAO     TX_100,
    PR_NFE_ICMS_BASE     PR,
    PR_NFE_ICMS_ALIQUOTA PR,
    TP_RECIBO_IMPRIMIR   TP_1,
    TP_RECIBO_PERGUNTAR  TP_1,
    TP_RECIBO_AUTENTICAR TP_1,
    TX_RECIBO_PREFIXO    TX_20,
    PR_RATEIO_TV         PR,
    PR_RATEIO_NET        PR,
    ID_USUARIO           ID,
    DT_ATUALIZACAO       DT,
    CONSTRAINT PK_TBN_CONFIGURACAO PRIMARY KEY (ID_CONFIGURACAO)
);

CREATE TABLE TBN_PLANOS (
    ID_PLANO                ID NOT NULL,
    CD_PLANO                CD_10,
    TX_DESCRICAO            TX_60,
    VL_PLANO                VL,
    VL_DESCONTO             VL,
    VL_ADICIONAL            VL,
    VL_ADESAO               VL,
    VL_COMISSAO_EXTERNA     VL,
    VL_COMISSAO_INTERNA     VL,
    VL_COMISSAO_SUPERVISOR  VL,
    VL_COMISSAO_GERENTE     VL,
    DT_REFERENCIA           DT,
    TP_INSTALACAO           TP_1,
    TP_PROPORCIONAL         TP_1,
    TP_SITUACAO             TP_1,
    ID_GRUPO                ID,
    NR_CANAIS               NR,
    NR_VELOCIDADE           NR,
    TL_CARACTERISTICAS      TL,
    ID_USUARIO              ID,
    DT_ATUALIZACAO          DT,
    CONSTRAINT PK_TBN_PLANOS PRIMARY KEY (ID_PLANO)
);

CREATE TABLE TBN_PLANOS_VALORES (
    ID_VALOR        ID NOT NULL,
    ID_PLANO        ID,
    DT_REFERENCIA   DT,
    VL_PLANO        VL,
    VL_DESCONTO     VL,
    VL_ADICIONAL    VL,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_PLANOS_VALORES PRIMARY KEY (ID_VALOR)
);
CREATE INDEX IX_TBN_PLANOS_VALORES_PLANO ON TBN_PLANOS_VALORES (ID_PLANO);

CREATE TABLE TBN_CONTRATOS (
    ID_CONTRATO             ID NOT NULL,
    CD_CONTRATO             CD_10,
    ID_CLIENTE              ID,
    ID_PLANO                ID,
    ID_VENDEDOR             ID,
    ID_INDICE               ID,
    ID_CANCELAMENTO         ID,
    ID_MODEM                ID,
    ID_AUTORIZACAO          ID,
    TP_SITUACAO             TP_1,
    TP_CONTRATO             TP_1,
    DT_CONTRATO             DT,
    DT_ADESAO               DT,
    DT_CONEXAO              DT,
    DT_DESCONEXAO           DT,
    DT_ENCERRAMENTO         DT,
    DT_REFERENCIA           DT,
    DT_BASE                 DT,
    DT_REAJUSTE             DT,
    DT_COBRANCA             DT,
    DT_FATURAMENTO          DT,
    NR_VENCIMENTO           NR,
    NR_PONTOS               NR,
    NR_ADICIONAIS           NR,
    NR_CORTESIA             NR,
    VL_MENSALIDADE          VL,
    VL_DESCONTO             VL,
    VL_ADICIONAL            VL,
    VL_ADESAO               VL,
    NR_ADESAO_PARCELAS      NR,
    VL_EQUIPAMENTOS         VL,
    NR_EQUIPAMENTOS_PARCELAS NR,
    VL_INSTALACAO           VL,
    NR_INSTALACAO_PARCELAS  NR,
    VL_COMISSAO             VL,
    PR_REAJUSTE             PR,
    PR_DESCONTO             PR,
    NR_REAJUSTE             NR,
    TX_VELOCIDADE           TX_20,
    TX_NODE                 TX_20,
    TX_NO                   TX_20,
    TL_MAC                  TL,
    TX_HFCIP                TX_20,
    TX_HFCMAC               TX_20,
    NR_CMTS                 NR,
    NR_DOWN                 NR,
    NR_UP                   NR,
    NR_SNR                  NR,
    TP_IP_FIXO              TP_1,
    TX_IP                   TX_20,
    TX_ROUTER               TX_20,
    TX_INTERFACE            TX_20,
    TX_INTERFACE_IP         TX_20,
    TL_CONTRATO             TL,
    ID_USUARIO              ID,
    DT_ATUALIZACAO          DT,
    CONSTRAINT PK_TBN_CONTRATOS PRIMARY KEY (ID_CONTRATO)
);
CREATE INDEX IX_TBN_CONTRATOS_CLIENTE ON TBN_CONTRATOS (ID_CLIENTE);

CREATE TABLE TBN_CONTRATOS_REAJUSTES (
    ID_ITEM         ID NOT NULL,
    ID_CONTRATO     ID,
    ID_PLANO        ID,
    DT_BASE         DT,
    DT_REAJUSTE     DT,
    DT_REFERENCIA   DT,
    VL_MENSALIDADE  VL,
    VL_DESCONTO     VL,
    VL_ADICIONAL    VL,
    PR_REAJUSTE     PR,
    PR_DESCONTO     PR,
    TP_SITUACAO     TP_1,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_CONTRATOS_REAJUSTES PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_TBN_REAJUSTES_CONTRATO ON TBN_CONTRATOS_REAJUSTES (ID_CONTRATO);

CREATE TABLE TBN_SERVICOS (
    ID_SERVICO          ID NOT NULL,
    CD_SERVICO          CD_10,
    TX_DESCRICAO        TX_60,
    VL_SERVICO          VL,
    ID_TIPOATENDIMENTO  ID,
    ID_PLANO            ID,
    TL_PROCEDIMENTO     TL,
    VL_COMISSAO         VL,
    NR_PARCELAS         NR,
    NR_DIAS             NR,
    TP_SITUACAO         TP_1,
    TP_ALTERACAO        TP_1,
    TP_ASSINANTE        TP_1,
    TP_INSTALACAO       TP_1,
    TP_CONTRATO         TP_1,
    TP_CONEXAO          TP_1,
    TP_DESCONEXAO       TP_1,
    TP_ENDERECO_ATUAL   TP_1,
    TP_ENDERECO_NOVO    TP_1,
    TP_PLANO            TP_1,
    TP_PLANO_ATUAL      TP_1,
    TP_PLANO_NOVO       TP_1,
    TP_PARCELADO        TP_1,
    TP_ADICIONAL        TP_1,
    TP_PROPORCIONAL     TP_1,
    TP_DEBITO           TP_1,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_TBN_SERVICOS PRIMARY KEY (ID_SERVICO)
);

CREATE TABLE TBN_TIPOSATENDIMENTO (
    ID_TIPOATENDIMENTO  ID NOT NULL,
    CD_TIPOATENDIMENTO  CD_10,
    TX_DESCRICAO        TX_60,
    NR_PRAZO_AREA       NR,
    NR_PRAZO_SUPERVISOR NR,
    TL_DESCRICAO        TL,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_TBN_TIPOSATENDIMENTO PRIMARY KEY (ID_TIPOATENDIMENTO)
);

CREATE TABLE TBN_AREAS (
    ID_AREA             ID NOT NULL,
    TX_DESCRICAO        TX_60,
    TX_EMAIL_AREA       TX_60,
    TX_EMAIL_SUPERVISOR TX_60,
    ID_USUARIO          ID,
    DT_ATUALIZACAO      DT,
    CONSTRAINT PK_TBN_AREAS PRIMARY KEY (ID_AREA)
);

CREATE TABLE TBN_ATENDIMENTOS (
    ID_ATENDIMENTO          ID NOT NULL,
    ID_CLIENTE              ID,
    CD_PROTOCOLO            CD_20,
    ID_TIPOATENDIMENTO      ID,
    ID_AREA                 ID,
    ID_INTERRUPCAO          ID,
    DT_INICIO               DT,
    DT_AGENDAMENTO          DT,
    DT_ATENDIMENTO          DT,
    DT_TERMINO              DT,
    TP_SITUACAO             TP_1,
    TP_CHAMADO              TP_1,
    TP_INSTALACAO           TP_1,
    TP_ORDEM                TP_1,
    TP_FOCUS                TP_1,
    NR_ESPERA               NR,
    TL_DESCRICAO            TL,
    TL_SOLUCAO              TL,
    ID_USUARIO_ABERTURA     ID,
    ID_USUARIO_ENCERRAMENTO ID,
    ID_USUARIO              ID,
    DT_ATUALIZACAO          DT,
    CONSTRAINT PK_TBN_ATENDIMENTOS PRIMARY KEY (ID_ATENDIMENTO)
);
CREATE INDEX IX_TBN_ATENDIMENTOS_CLIENTE ON TBN_ATENDIMENTOS (ID_CLIENTE);
CREATE INDEX IX_TBN_ATENDIMENTOS_INICIO ON TBN_ATENDIMENTOS (DT_INICIO);

-- The last protocol number given per day and registration kind of the client
-- (TP_CADASTRO, '' when the client has none); drawn in one statement.
CREATE TABLE TBN_PROTOCOLOS (
    DT_PROTOCOLO    DATE NOT NULL,
    TP_CADASTRO     VARCHAR(1) NOT NULL,
    NR_SEQUENCIA    INTEGER,
    CONSTRAINT PK_TBN_PROTOCOLOS PRIMARY KEY (DT_PROTOCOLO, TP_CADASTRO)
);

CREATE TABLE TBN_COMENTARIOS (
    ID_COMENTARIO   ID NOT NULL,
    ID_ATENDIMENTO  ID,
    DT_COMENTARIO   DT,
    TL_DESCRICAO    TL,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_COMENTARIOS PRIMARY KEY (ID_COMENTARIO)
);
CREATE INDEX IX_TBN_COMENTARIOS_ATENDIMENTO ON TBN_COMENTARIOS (ID_ATENDIMENTO);

CREATE TABLE TBN_HISTORICO (
    ID_HISTORICO    ID NOT NULL,
    DT_REFERENCIA   DT,
    NR_QUANTIDADE   NR,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_HISTORICO PRIMARY KEY (ID_HISTORICO)
);

CREATE TABLE TBN_INTERRUPCOES (
    ID_INTERRUPCAO  ID NOT NULL,
    DT_INICIO       DT,
    DT_TERMINO      DT,
    TX_REGIAO       TX_60,
    TX_MOTIVO       TX_100,
    TP_INSTALACAO   TP_1,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_INTERRUPCOES PRIMARY KEY (ID_INTERRUPCAO)
);

CREATE TABLE TBN_ORDENS (
    ID_ORDEM                ID NOT NULL,
    CD_ORDEM                CD_10,
    ID_CLIENTE              ID,
    ID_CONTRATO             ID,
    ID_SERVICO              ID,
    ID_ATENDIMENTO          ID,
    ID_CANCELAMENTO         ID,
    ID_ATENDENTE            ID,
    ID_TECNICO              ID,
    ID_AJUDANTE             ID,
    ID_MOTORISTA            ID,
    TP_SITUACAO             TP_1,
    DT_EMISSAO              DT,
    DT_ENCERRAMENTO         DT,
    DT_IMPRESSAO            DT,
    DT_ALTERACAO            DT,
    DT_DESCONEXAO           DT,
    ID_PLANO_ATUAL          ID,
    VL_PLANO_ATUAL          VL,
    VL_PROPORCIONAL_ATUAL   VL,
    ID_PLANO_NOVO           ID,
    VL_PLANO_NOVO           VL,
    VL_PROPORCIONAL_NOVO    VL,
    NR_PONTOS               NR,
    NR_ADICIONAIS           NR,
    NR_CORTESIA             NR,
    NR_QUANTIDADE           NR,
    VL_SERVICO              VL,
    NR_PARCELAS             NR,
    DT_VISITA_1             DT,
    DT_VISITA_2             DT,
    DT_VISITA_3             DT,
    HR_VISITA_1             TX_5,
    HR_VISITA_2             TX_5,
    HR_VISITA_3             TX_5,
    TL_OBSERVACOES_1        TL,
    TL_OBSERVACOES_2        TL,
    TL_OBSERVACOES_3        TL,
    TL_OBSERVACOES          TL,
    TL_SOLUCAO              TL,
    ID_USUARIO              ID,
    DT_ATUALIZACAO          DT,
    CONSTRAINT PK_TBN_ORDENS PRIMARY KEY (ID_ORDEM)
);
CREATE INDEX IX_TBN_ORDENS_CLIENTE ON TBN_ORDENS (ID_CLIENTE);

CREATE TABLE TBN_OBSERVACOES (
    ID_OBSERVACAO   ID NOT NULL,
    ID_CLIENTE      ID,
    TX_OBSERVACAO   TL,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_OBSERVACOES PRIMARY KEY (ID_OBSERVACAO)
);
CREATE INDEX IX_TBN_OBSERVACOES_CLIENTE ON TBN_OBSERVACOES (ID_CLIENTE);

CREATE TABLE TBN_AJUSTES (
    ID_AJUSTE       ID NOT NULL,
    ID_CLIENTE      ID,
    DT_REFERENCIA   DT,
    TX_DESCRICAO    TX_40,
    VL_AJUSTE       VL,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_AJUSTES PRIMARY KEY (ID_AJUSTE)
);
CREATE INDEX IX_TBN_AJUSTES_CLIENTE ON TBN_AJUSTES (ID_CLIENTE);

-- Code tables --------------------------------------------------------------

CREATE TABLE TBN_CANCELAMENTOS (
    ID_CANCELAMENTO ID NOT NULL,
    TX_DESCRICAO    TX_60,
    TP_SITUACAO     TP_1,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_CANCELAMENTOS PRIMARY KEY (ID_CANCELAMENTO)
);

CREATE TABLE TBN_ATENDENTES (
    ID_ATENDENTE    ID NOT NULL,
    TX_NOME         TX_60,
    TP_SITUACAO     TP_1,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_ATENDENTES PRIMARY KEY (ID_ATENDENTE)
);

CREATE TABLE TBN_MODEMS (
    ID_MODEM        ID NOT NULL,
    TX_DESCRICAO    TX_60,
    TP_SITUACAO     TP_1,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_MODEMS PRIMARY KEY (ID_MODEM)
);

CREATE TABLE TBN_TECNICOS (
    ID_TECNICO      ID NOT NULL,
    TX_NOME         TX_60,
    TP_SITUACAO     TP_1,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_TECNICOS PRIMARY KEY (ID_TECNICO)
);

CREATE TABLE TBN_VENDEDORES (
    ID_VENDEDOR     ID NOT NULL,
    TX_NOME         TX_60,
    TP_SITUACAO     TP_1,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_VENDEDORES PRIMARY KEY (ID_VENDEDOR)
);

CREATE TABLE TBN_GRUPOS (
    ID_GRUPO        ID NOT NULL,
    TX_DESCRICAO    TX_60,
    TP_SITUACAO     TP_1,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_GRUPOS PRIMARY KEY (ID_GRUPO)
);

CREATE TABLE TBN_CONDOMINIOS (
    ID_CONDOMINIO   ID NOT NULL,
    TX_DESCRICAO    TX_60,
    TP_SITUACAO     TP_1,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_CONDOMINIOS PRIMARY KEY (ID_CONDOMINIO)
);

CREATE TABLE TBN_TRABALHOS (
    ID_TRABALHO     ID NOT NULL,
    TX_DESCRICAO    TX_60,
    TP_SITUACAO     TP_1,
    ID_USUARIO      ID,
    DT_ATUALIZACAO  DT,
    CONSTRAINT PK_TBN_TRABALHOS PRIMARY KEY (ID_TRABALHO)
);

-- Telecom invoices: no user or time stamps ------------------------------------

CREATE TABLE TBN_NOTAS (
    ID_NOTA         ID NOT NULL,
    ID_CLIENTE      ID,
    CD_CFOP         CD_10,
    CD_NOTA         CD_10,
    TX_CHAVE        TX_40,
    DT_EMISSAO      DT,
    DT_VENCIMENTO   DT,
    CONSTRAINT PK_TBN_NOTAS PRIMARY KEY (ID_NOTA)
);
CREATE INDEX IX_TBN_NOTAS_CLIENTE ON TBN_NOTAS (ID_CLIENTE);

CREATE TABLE TBN_NOTAS_ITENS (
    ID_ITEM         ID NOT NULL,
    ID_NOTA         ID,
    TX_SERVICO      TX_40,
    PR_ICMS         PR,
    VL_SERVICO      VL,
    VL_BASECALCULO  VL,
    CONSTRAINT PK_TBN_NOTAS_ITENS PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_TBN_NOTAS_ITENS_NOTA ON TBN_NOTAS_ITENS (ID_NOTA);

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

-- The collection letters record when each letter went out in the client's
-- history of the subscription module.
ALTER TABLE TBN_OBSERVACOES ADD DT_OBSERVACAO DT;

