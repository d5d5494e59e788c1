#!/usr/bin/env bash
# The programs run to their end without Qt SQL's warning that a connection was removed while
# still in use (a query or a copy of the connection outliving the data module): the demo
# database written, the main program's screenshots (each showing its own window), a report to PDF, a report that does not
# exist, a file that is no database and a folder in the database's place.
#   clean_exit.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Its own home and folders; no display, as on a server: the programs choose offscreen themselves.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LANGUAGE
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
db="$work/zurudu.db"
failed=0

# run NAME EXIT_CODE PROGRAM ARGS...
run() {
  local name=$1 expected=$2 rc=0
  shift 2
  "$@" >"$work/$name.out" 2>"$work/$name.err" || rc=$?
  if [ "$rc" -ne "$expected" ]; then
    echo "$name: exit code $rc, expected $expected"
    cat "$work/$name.err"
    failed=1
  fi
  if grep "QSqlDatabasePrivate::" "$work/$name.err"; then
    echo "$name: a connection was removed while still in use"
    failed=1
  fi
}

run demo 0 "$build/src/app/zozir" --demo --db "$db" --data "$work"
run screenshots 0 "$build/src/app/zozir" --db "$db" --data "$work" --screenshot "$work/resimler"
# The pictures are named after the captions of their windows (and pages); the settings pages and
# the import by the names the set has always used.
shots="$work/resimler"
for name in "Abone Kayıt" "Arama ve Satış - Abone Arama" "Arama ve Satış - Arayanlar" \
  "Arama ve Satış - Günlük Satışlar" "Abone Bilgileri" "Abone Raporu" "Satış Raporu" \
  "ayarlar_kullanici" "abone_aktar" "Zozir - Kullanıcı Girişi" \
  stok_fatura_giris stok_fatura_ara stok_urunler stok_depolar stok_aktarimlar zam_ekle \
  stok_raporlari firma_ara kasa kasa_aktar hesap_bakiyeleri kasa_raporlari cek_senet \
  fatura_dizayn firma_bilgileri fatura_arama fatura_kesme fatura_onizleme \
  sms_gonder toplu_sms_1 toplu_sms_2 sms_rapor gorevler gorev_tanimla animsat personel araca_bildir veritabani_yeri; do
  if [ ! -s "$shots/$name.png" ]; then
    echo "screenshots: no picture $name.png"
    ls "$shots"
    failed=1
  fi
done
# Each picture shows its own window: the record window's is not the desk's.
same() {
  if cmp -s "$shots/$1.png" "$shots/$2.png"; then
    echo "screenshots: $1.png is the same picture as $2.png"
    failed=1
  fi
}
same "Abone Kayıt" "Arama ve Satış - Abone Arama"
same "Arama ve Satış - Abone Arama" "Arama ve Satış - Günlük Satışlar"
same stok_fatura_giris stok_fatura_ara
same stok_depolar stok_aktarimlar
# The stock reports have the demo's receipts, transfers and account stock in them.
for report in stok merkezstok depo_urunler stok_urunalimi; do
  sqlite3 "$db" "UPDATE rapor SET urun_adi = '12 Kg Tüp', hesap_adi = ''"
  run "rapor_$report" 0 "$build/src/app/zozir-rapor" "$report" --db "$db" --data "$work" \
    --pdf "$work/$report.pdf"
  if ! pdftotext "$work/$report.pdf" - | grep -q "12 Kg Tüp"; then
    echo "report $report: no line of the demo's stock"
    failed=1
  fi
done
run report_pdf 0 "$build/src/app/zozir-rapor" aboneler --db "$db" --data "$work" --pdf "$work/a.pdf"
run unknown_report 1 "$build/src/app/zozir-rapor" olmayan_rapor --db "$db" --data "$work" \
  --pdf "$work/b.pdf"
head -c 8192 /dev/zero | tr '\0' x >"$work/bozuk.db"
run not_a_database 1 "$build/src/app/zozir-rapor" aboneler --db "$work/bozuk.db" --data "$work" \
  --pdf "$work/c.pdf"
run a_folder 1 "$build/src/app/zozir-rapor" aboneler --db "$work/resimler" --data "$work" \
  --pdf "$work/d.pdf"
[ "$failed" -eq 0 ] && echo "clean exit: ok"
exit "$failed"
