#pragma once
#include "core/users/JanelaProgresso.h"

#include <QString>

// Creates USUARIOS and its two lookup tables (CATEGORIASUSUARIO,
// TIPOSUSUARIO) when missing and brings older tables up to date, in one
// transaction: the shift column, and for data written before version 2.6.0
// (VersaoAnterior, the version the previous run stored, compared as plain
// text, so "10.0" and "" count as older) the category clean-up,
// passwords of the old clear-text column hashed, and the old type flags turned
// into TIPO. Shows "Atualização Concluída!" when such a step ran. Throws
// VekError; then nothing of the upgrade stays.
void AtualizaTabelaUsuarios(const QString& VersaoAnterior, const JanelaProgresso& Progresso = {});

// The start-up step: the upgrade (with the version stored in the settings)
// and the load of the user list, which mirrors the table from here on, also
// when the database could not be read.
void IniciaUsuarios(const JanelaProgresso& Progresso = {});

// A user of a time-clock type (1, 2, 4) has that shift; false on any error.
bool TurnoEmUso(int Turno);
