#pragma once
#include <QString>

// The journals of one instance of the program. Instances may share a
// database folder (MULTI2 to MULTI4 beside the first, or stations on a
// shared folder), so each keeps its journals under names of its own (the
// computer, the user and the instance) and never reads nor deletes another's.
// Two instances of one name that do not see each other's instance lock (other
// runtime folders, two computers of one name on a shared folder) are kept
// apart too: the journals are held by a lock file beside them, and an instance
// that finds them held takes a set of its own ("-2" to "-8"), or none, and
// says so in the log.

// What tells this instance's journals apart: "<computer>-<user>", and
// "-MultiN" for a MULTI instance.
QString IdentidadeInstancia();
// The journal Nome (e.g. "ChamadasPendentes") of this instance, in the
// database folder: "ChamadasPendentes-<identity>.dat", or with the suffix of
// the set this instance holds. Empty when it holds none (no journal).
QString ArquivoDiarioInstancia(const QString& Nome);
// The set of journals this instance holds (1 the plain names, 2 to
// MaximoConjuntosDiarios with a suffix), taken at the first use for the
// database folder and identity; 0 when none could be had.
int ConjuntoDiarios();
constexpr int MaximoConjuntosDiarios = 8;
// The lock file of a set of journals, in the database folder.
QString TravaDiarios(int Conjunto);

// A journal left for this instance to take over, so that nothing is lost:
// the one of the same name that every instance shared before
// ("ChamadasPendentes.dat"), or the journal of a set no instance holds now
// (one that ended while another ran). It is moved at once under a name of
// this instance (Proprio + ".anterior"), so that only one instance takes it;
// one per start. Empty when there is none. A take-over cut short is found again.
QString AcolheDiarioCompartilhado(const QString& Nome, const QString& Proprio);
