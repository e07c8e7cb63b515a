#pragma once
#include <QString>

// The journals of one instance of the program. Instances may share a
// database folder (MULTI2 to MULTI4 beside the first, or stations on a
// shared folder), so each keeps its journals under names of its own (the
// computer, the user and the instance) and never reads nor deletes another's.

// What tells this instance's journals apart: "<computer>-<user>", and
// "-MultiN" for a MULTI instance.
QString IdentidadeInstancia();
// The journal Nome (e.g. "ChamadasPendentes") of this instance, in the
// database folder: "ChamadasPendentes-<identity>.dat".
QString ArquivoDiarioInstancia(const QString& Nome);

// The journal of the same name that every instance shared before
// ("ChamadasPendentes.dat"), taken over by this instance so that nothing an
// earlier version left is lost: moved at once under a name of this instance
// (Proprio + ".anterior"), so that only one instance takes it. Empty when
// there is none to take. A take-over cut short is found again.
QString AcolheDiarioCompartilhado(const QString& Nome, const QString& Proprio);
