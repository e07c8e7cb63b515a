#pragma once
#include "programming/commands/ContextoComandos.h"

// The PBX's special programmings: 100 switches (99s, code 153) and 30
// values (98s, code 152), and their item texts.

QString DescricaoEspecial99(int Item);
QString DescricaoEspecial98(int Item);

// One item; with the web flag all 100 switches (all 30 values) reach the
// live record.
void EfeProgEspecial99(TContextoComandos& C, quint8 Item, quint8 Web);
void EfeProgEspecial98(TContextoComandos& C, quint8 Item, quint8 Web);
// Every item that differs between working copy and live record, or every
// item when Todos is not 0. A failure ends the loop and copies nothing.
void EfeProgEspeciais99(TContextoComandos& C, quint8 Todos, quint8 Web);
void EfeProgEspeciais98(TContextoComandos& C, quint8 Todos, quint8 Web);
