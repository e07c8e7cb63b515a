#pragma once
#include <QString>

// Passwords are kept as salted Argon2id hashes (libsodium's string form,
// "$argon2id$..."). Rows written by older versions hold a scrambled form
// (a digit and one character per password character); those still validate
// until the next successful logon rewrites them as a hash.

// Longest stored form (the column is this wide).
constexpr int TamanhoSenhaCry = 128;
// Longest password a person may choose, in every window that takes one.
constexpr int TamanhoMaximoSenha = 12;

// A password as the windows take it typed: their password fields drop the
// symbol keys (FiltraTeclaSimbolos), so these are left out of one that comes
// whole, as a browser's does, to match what a window stored.
QString SenhaComoDigitada(const QString& Senha);

// A new password goes in whole or not at all: VekError naming the limit when
// Senha is longer than TamanhoMaximoSenha.
void VerificaTamanhoSenha(const QString& Senha);

// A new hash of Senha. VekError "Erro ao criptografar senha.\r\nErro: " + cause.
QString CriptografaSenha(const QString& Senha);
// Senha matches the stored form (hash or old scrambled form). An empty or
// unknown stored form matches nothing.
bool ValidaSenha(const QString& Senha, const QString& SenhaCry);
// The stored form should be written again as a fresh hash: an old scrambled
// form, or a hash made with weaker settings than today's.
bool SenhaPrecisaRecriptografar(const QString& SenhaCry);

// The old scrambled form of Senha with row Digito (0-9) of the old table;
// empty when Senha is longer than 12 characters or has a character outside
// Windows-1252. Kept to read rows of older versions.
QString CriptografaSenhaAntiga(const QString& Senha, int Digito);

// Auto-logon tokens: random, shown to nobody, kept by the remembering
// station; the users table keeps only their hash.
QString NovoTokenAutoLogin();
QString HashTokenAutoLogin(const QString& Token);
// Token hashes to Hash (constant time); false when either is empty.
bool ConfereTokenAutoLogin(const QString& Token, const QString& Hash);
