-- Domains shared by every table.  Text columns keep the database's default
-- collation; searches by name add COLLATE UNICODE_CI_AI in the query.
CREATE DOMAIN ID AS INTEGER;
