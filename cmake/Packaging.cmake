# What an installation holds and the Debian package made of it (cpack -G DEB, scripts/package).
#   <prefix>/bin                 zozir, zozir-rapor, zozir-call
#   <prefix>/share/zozir         versiyon.rtf (release notes) and Rapor/*.rpt (report definitions),
#                                where AppPaths::sharedDir() finds them from <prefix>/bin
#   <prefix>/share/applications  zozir.desktop
#   <prefix>/share/icons/hicolor NxN/apps/zozir.png, scalable/apps/zozir.svg
include(GNUInstallDirs)

install(TARGETS zozir zozir-rapor zozir-call RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES dist/versiyon.rtf DESTINATION ${CMAKE_INSTALL_DATADIR}/zozir)
install(DIRECTORY reports/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zozir/Rapor
        FILES_MATCHING PATTERN "*.rpt")
install(FILES dist/zozir.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES dist/icons/zozir-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME zozir.png)
endforeach()
install(FILES dist/icons/zozir.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES dist/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zozir)

set(CPACK_PACKAGE_NAME zozir)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Zozir)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(ZOZIR_PACKAGE_MAINTAINER "Zozir <destek@zozir.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZOZIR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tüp ve su bayileri için abone takip / subscriber desk for LPG and water dealers
Zozir, tüp ve damacana su bayileri içindir: arayan numarayı tanır, aboneyi bulur,
siparişi alır; teslimat abonenin bakiyesine, depo stokuna, emanetlere ve günün
kasasına işlenir. Abone ve satış raporları, etiket ve sipariş fişi yazdırır.

Zozir is a desktop program for dealers who deliver LPG cylinders and bottled
water: caller ID, subscriber register, orders, deliveries, balances, stock and
reports, in Turkish.")
# Every library the programs load, named (the ctest `install_tree` holds this list to ldd):
# Qt's modules with the SQLite driver, QtKeychain (the passwords' store), libsodium and SQLite;
# Qt's Turkish translations; cups-client for `lp` (the ticket printer); the fonts the reports
# are drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libqt6core6, libqt6gui6, libqt6widgets6, libqt6sql6, \
libqt6sql6-sqlite, libqt6network6, libqt6serialport6, libqt6printsupport6, libqt6charts6, \
libqt6multimedia6, libqt6multimediawidgets6, libqt6keychain1, libqt6dbus6, libsodium23, \
libsqlite3-0, qt6-translations-l10n, cups-client, fonts-dejavu-core")
# The update check, the vehicle exchange and a shared server database go through Qt's MariaDB
# driver; "Yedek Al" on a server database runs the server's dump tool.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-mysql, mariadb-client")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
