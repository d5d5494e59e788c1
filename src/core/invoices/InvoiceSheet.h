#pragma once

// An invoice drawn at the layout's positions: the preview's sheet and the print.
