#pragma once

// "Firma Bilgileri"
