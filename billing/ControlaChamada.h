#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>

class TChamada;
class TControle;
class TListaControles;

// Checks a live call against the rules: the first rule that applies to it
// (most specific first) decides; when the call breaks that rule's limit the
// PBX is asked to cut it (CortesChamadas), and the call is marked Cortada once
// the PBX confirms. Returns the index of the rule that applied, or -1 (none,
// a release rule, a call already cut or waiting for its cut). Bringing the
// call up to date may throw; any later failure (the period sums included) is
// traced and ends this call's check without a cut.
int ControlaChamada(TChamada& chamada, const TListaControles& controles);

// One live call against the global rules (as its progress arrives, and in
// each control pass). Nothing while there are no rules; a check that throws
// is traced, never thrown on.
void ControlaChamadaViva(TChamada& chamada);

// One control pass over every live call with the global rules (the control
// timer). Nothing while there are no rules. A call whose check throws is
// traced and the pass goes on with the next one.
void ControlaChamadas();

// WHERE text over CHAMADAS of the stored calls a rule's period sums count, with
// named placeholders whose values go to `valores`. `hoje` is the day the
// current day, week (from Monday) and month are taken from.
void MontaFiltroControle(const TControle& controle, const QDate& hoje, QString& texto, QVariantMap& valores);

// The sums over the stored calls of the rule's period (today: Clock). Throw VekError.
qint64 DuracaoPeriodoControle(const TControle& controle);   // seconds
double CustoPeriodoControle(const TControle& controle);
qint32 QuantidadePeriodoControle(const TControle& controle);
