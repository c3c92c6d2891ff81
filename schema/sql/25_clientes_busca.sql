-- Accent-blind name searches of the client registry: prefix searches of the
-- name and trade name compared under UNICODE_CI_AI use these indexes.
CREATE INDEX IX_CLIENTES_NOME_AI ON ORV_CLIENTES COMPUTED BY (TX_NOME COLLATE UNICODE_CI_AI);
CREATE INDEX IX_CLIENTES_FANTASIA_AI ON ORV_CLIENTES COMPUTED BY (TX_FANTASIA COLLATE UNICODE_CI_AI);
