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
