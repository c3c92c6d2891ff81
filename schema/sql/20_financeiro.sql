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
    -- the origin of an imported receipt ("COB": the collection application);
    -- origin and CD_RECIBO are its unique key
    TP_ORIGEM_RECIBO        TP_3,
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
