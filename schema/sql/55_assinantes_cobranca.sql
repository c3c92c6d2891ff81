-- The collection letters record when each letter went out in the client's
-- history of the subscription module.
ALTER TABLE TBN_OBSERVACOES ADD DT_OBSERVACAO DT;
