#!/usr/bin/env python3
"""The baseline of BM_Leitura10MilBilhetes: the statements Vek runs to store
the tickets read after a connection, replayed by Python's sqlite3 on a
database of Vek's own layout, with the pending-call journal appended the same
way (one record per ticket, opened, written and flushed; the file removed
once its batch is stored).

    bilhetes_python.py DATABASE JOURNAL TICKETS BATCH RECORD_BYTES

Prints the seconds the replay took (the interpreter's start-up and the
opening of the database left out). Keep the statements in step with
InsereChamada, NovosCodigos, ExisteChamada and TChamadasPendentes::TentaNovamente.
"""
import datetime
import os
import sqlite3
import sys
import time

banco, diario, total, lote, tamanho_registro = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])

EXISTE = ("SELECT CODIGO FROM CHAMADAS WHERE DATA = :data AND HORA = :hora AND RAMAL = :ramal"
          " AND TRONCO = :tronco AND TIPO = :tipo AND NUMERO = :numero")
CRIA_SEQUENCIA = "INSERT INTO SEQUENCIAS (NOME, VALOR) VALUES (:nome, 0) ON CONFLICT (NOME) DO NOTHING"
SOBE_SEQUENCIA = ("UPDATE SEQUENCIAS SET VALOR = (CASE WHEN VALOR + 1 >= (SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM CHAMADAS)"
                  " THEN VALOR + 1 ELSE (SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM CHAMADAS) END) + :resto"
                  " WHERE NOME = :nome RETURNING VALOR")
INSERE = ("INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,USUARIO,OPERADORA,DDD,"
          "NUMERO,DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ,SUB_SISTEMA,RAMAL_LOG,RAMALA_LOG)"
          " VALUES (:codigo,:tipo,:categoria,:descricao,:tronco,:ramal,:ramala,:usuario,:operadora,:ddd,"
          ":numero,:destino,:senha,:data,:hora,:duracao,:tarifa,:custo,FALSE,:subsistema,:ramallog,:ramalalog)")

con = sqlite3.connect(banco, isolation_level=None)
base = datetime.datetime(2024, 5, 1)
registro = b"\0" * tamanho_registro


def bilhete(i):
    inicio = base + datetime.timedelta(minutes=i)
    return {
        "tipo": 2 if i % 3 == 0 else 1, "categoria": 6, "descricao": "Recebida" if i % 3 == 0 else "Efetuada",
        "tronco": i % 16, "ramal": i % 200, "ramala": 65535, "usuario": 65535, "operadora": 0, "ddd": 0,
        "numero": "4133%04d" % (i % 1000), "destino": "", "senha": 255,
        "data": inicio.strftime("%Y-%m-%d"), "hora": inicio.strftime("%H:%M:%S.000"), "duracao": 90,
        "tarifa": -1, "custo": 0.0, "subsistema": 0, "ramallog": "", "ramalalog": "",
    }


inicio = time.perf_counter()
fila = []
for i in range(total):
    fila.append(bilhete(i))
    with open(diario, "ab") as f:
        f.write(registro)
        f.flush()
    if len(fila) < lote and i != total - 1:
        continue
    con.execute("BEGIN IMMEDIATE")
    for c in fila:
        if con.execute(EXISTE, {k: c[k] for k in ("data", "hora", "ramal", "tronco", "tipo", "numero")}).fetchone():
            continue
        con.execute("SAVEPOINT vek_ponto_1")
        con.execute(CRIA_SEQUENCIA, {"nome": "CHAMADAS.CODIGO"})
        codigo = con.execute(SOBE_SEQUENCIA, {"resto": 0, "nome": "CHAMADAS.CODIGO"}).fetchone()[0]
        con.execute(INSERE, dict(c, codigo=codigo))
        con.execute("RELEASE SAVEPOINT vek_ponto_1")
    con.execute("COMMIT")
    os.remove(diario)
    fila = []
print("%.6f" % (time.perf_counter() - inicio))
n = con.execute("SELECT COUNT(*) FROM CHAMADAS").fetchone()[0]
if n != total:
    sys.exit("stored %d of %d" % (n, total))
